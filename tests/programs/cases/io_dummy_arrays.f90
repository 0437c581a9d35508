program io_dummy_arrays
  ! Dummy arrays of constant shape are reached through their addresses:
  ! as items, vector subscripts, internal files and FORMATs.
  integer v(6), iv(3), i
  character(4) lines(2)
  character(8) f(1)
  do i = 1, 6
    v(i) = i * 3
  end do
  iv(1) = 5; iv(2) = 1; iv(3) = 3
  f(1) = '(3I3)'
  call items(v, iv)
  print *, v
  call files(lines, f)
  print *, lines
end program

subroutine items(a, k)
  integer a(6), k(3)
  print *, a, k
  print *, a(k)
  read (5, *) a(k)
  print *, a
end subroutine

subroutine files(c, f)
  character(4) c(2)
  character(8) f(1)
  write (c, '(I4)') 12, 345
  write (6, f) 1, 2, 3
end subroutine
