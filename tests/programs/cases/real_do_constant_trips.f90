! DO loops with REAL controls of every kind and constant bounds: the trip
! count is folded at compile time.
program real_do_constant_trips
  real(16) :: q
  real(8) :: d
  real :: r
  integer :: n
  n = 0
  do q = 1.0_16, 3.0_16
    n = n + 1
  end do
  print '(I3)', n
  n = 0
  do q = 3.0_16, 1.0_16
    n = n + 1
  end do
  print '(I3)', n
  n = 0
  do q = 2.0_16, -2.0_16, -0.5_16
    n = n + 1
  end do
  print '(I3)', n
  n = 0
  do d = 0.5d0, 2.0d0, 0.5d0
    n = n + 1
  end do
  print '(I3)', n
  n = 0
  do r = 1.0, 10.0, 3.0
    n = n + 1
  end do
  print '(I3)', n
end program
