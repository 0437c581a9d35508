program io_internal_file_lengths
  character(12) s
  character(5) lines(4)
  integer i, j, n, m(3)
  s = '............'
  i = 3; j = 8
  write (s(i:j), '(I6)') 4711
  print *, s
  read (s(i:j), *) n
  print *, n + 1
  do i = 1, 4
    lines(i) = '-----'
  end do
  write (lines(2:4:2), '(I5)') 12, 34
  print *, lines
  call fill(s, '(3I4)')
  print *, s
  call scan3(lines, 4)
end program
subroutine fill(c, f)
  character(*) c, f
  write (c, f) 1, 22, 333
  write (6, f) 7, 8, 9
end subroutine
subroutine scan3(c, n)
  integer n, k(2)
  character(*) c(n)
  write (c(n-1:n), '(I5)') 5, 6
  read (c(n-1:n), '(I5)') k
  print *, c, k
end subroutine
