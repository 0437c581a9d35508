! INTEGER(1) and INTEGER(2) DO variables with run-time bounds: the count is
! taken in INTEGER(4), so a range wider than the kind still runs its trips.
program narrow_do_variables
  integer(1) :: i
  integer(2) :: j
  integer :: n, m, s
  n = 5
  m = -100
  s = 0
  do i = 1, n
    s = s + i
  end do
  print *, s, i
  do j = n, 1, -2
    s = s + j
  end do
  print *, s, j
  s = 0
  do i = m, 100
    s = s + 1
  end do
  print *, s, i
  s = 0
  do j = n, n - 1
    s = s + 1
  end do
  print *, s, j
end program
