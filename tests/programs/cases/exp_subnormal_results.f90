! EXP of REAL(8) arguments whose results fall below the normal range, down
! to the run time's zero bound, and of REAL(4) ones inside its bound.
program exp_subnormal_results
  implicit none
  real(8) :: d(5)
  real(4) :: s(3)
  integer :: i
  d = (/ -708.39d0, -708.4d0, -708.5d0, -709.0d0, -709.08d0 /)
  s = (/ -87.4, -87.9, -88.02 /)
  do i = 1, 5
    write (*, '(f10.3, es12.4e3)') d(i), exp(d(i))
  end do
  do i = 1, 3
    write (*, '(f10.3, es12.4e3)') s(i), exp(s(i))
  end do
end program exp_subnormal_results
