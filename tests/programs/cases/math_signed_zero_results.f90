! Zeros keep their signs through SQRT, ATAN2 and the truncating and
! rounding intrinsics, with the same bits from calls and inline code.
program math_signed_zero_results
  implicit none
  real(4) :: s(5), y4, x4
  real(8) :: d(5), y8, x8
  integer :: i
  s = (/ -0.0, -0.3, -0.5, -0.7, 0.3 /)
  d = (/ -0.0d0, -0.3d0, -0.5d0, -0.7d0, 0.3d0 /)
  write (*, '(a)') 'sqrt of -0.0 and 0.0:'
  write (*, '(z8.8, 1x, z16.16)') sqrt(s(1)), sqrt(d(1))
  write (*, '(z8.8, 1x, z16.16)') sqrt(-s(1)), sqrt(-d(1))
  write (*, '(a)') 'x: aint anint dint dnint'
  do i = 1, 5
    write (*, '(z16.16, a, 2(1x, z8.8), 2(1x, z16.16))') d(i), ':', aint(s(i)), &
      anint(s(i)), aint(d(i)), anint(d(i))
  end do
  write (*, '(a)') 'y x: atan2 of signed zeros'
  call both(-0.0, 1.0)
  call both(0.0, 1.0)
  call both(-0.0, -1.0)
  call both(0.0, -1.0)
  call both(-1.0, -0.0)
  call both(-0.0, -3.5)
contains
  subroutine both(a, b)
    real(4), intent(in) :: a, b
    y4 = a
    x4 = b
    y8 = a
    x8 = b
    write (*, '(2(z8.8, 1x), a, 1x, z8.8, 1x, z16.16)') a, b, ':', atan2(y4, x4), atan2(y8, x8)
  end subroutine both
end program math_signed_zero_results
