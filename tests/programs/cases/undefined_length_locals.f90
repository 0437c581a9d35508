! Lengths and substrings of a local that nothing sets: the statements that
! read it never run, but the unit must still compile at every level.
subroutine pieces(s, n)
  character(*) :: s
  integer :: k, n
  character(16) :: b
  b = '-'
  if (n > 100) b = repeat(s(k:k), k) // adjustr(s(:k))
  print '(3a)', '[', b, ']'
end subroutine

subroutine looped(s, n)
  character(*) :: s
  integer :: k, n, j
  character(16) :: b
  b = s
  do j = 1, n
    if (j > n) b = adjustl(s(k:)) // repeat('-', k) // trim(s(:k))
  end do
  print '(3a)', '[', b, ']'
end subroutine

function joined(s, n) result(b)
  character(*) :: s
  integer :: n, k, m
  character(12) :: b
  b = s
  if (n < 0) b = s(k:m) // adjustl(s(m:k)) // repeat(s(:k), m)
end function

program main
  character(12), external :: joined
  call pieces('ab cd  ', 3)
  call looped('xyz', 2)
  print '(3a)', '[', joined('hello', 1), ']'
end program
