! EXP keeps its last bits for large REAL(8) arguments (calls, inline code
! and the complex exponential) and gives subnormal results down to the
! last argument whose value does not round to zero.
program exp_full_range_results
  implicit none
  real(8) :: d(10)
  real(4) :: s(6)
  complex(8) :: z
  integer :: i
  d = (/ 709.78d0, 709.5d0, 700.5d0, 512.25d0, -600.125d0, -709.5d0, -720.0d0, &
         -745.0d0, -745.1332191019411d0, -745.1332191019412d0 /)
  s = (/ 88.5, -88.5, -100.0, -103.9, -103.972, -104.5 /)
  do i = 1, size(d)
    z = exp(cmplx(d(i), 0.0d0, 8))
    write (*, '(z16.16, 2(1x, z16.16))') d(i), exp(d(i)), real(z, 8)
  end do
  do i = 1, size(s)
    write (*, '(z8.8, 1x, z8.8)') s(i), exp(s(i))
  end do
  write (*, '(es24.16)') exp(d(1))
end program exp_full_range_results
