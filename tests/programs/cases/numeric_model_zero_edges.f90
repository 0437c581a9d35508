! EXPONENT, FRACTION, SPACING, RRSPACING, NEAREST and SET_EXPONENT of
! zero, negative zero, negatives, subnormals and huge of each REAL kind.
program numeric_model_zero_edges
  implicit none
  real(4) :: a(6)
  real(8) :: b(6)
  real(16) :: c(6)
  integer :: i
  a = (/ 0.0, -1.5, tiny(1.0)/8, huge(1.0), 3.0, -0.0 /)
  b = (/ 0.0d0, -1.5d0, tiny(1.0d0)/8, huge(1.0d0), 3.0d0, -0.0d0 /)
  c = (/ 0.0_16, -1.5_16, tiny(1.0_16)/8, huge(1.0_16), 3.0_16, -0.0_16 /)
  do i = 1, 6
    print '(i2,i6,3es15.7)', i, exponent(a(i)), fraction(a(i)), &
        spacing(a(i)), rrspacing(a(i))
    print '(2x,es15.7,3es15.7)', nearest(a(i), -1.0), &
        set_exponent(a(i), 1), scale(abs(a(i)), -1)
    print '(i2,i6,3es25.16)', i, exponent(b(i)), fraction(b(i)), &
        spacing(b(i)), rrspacing(b(i))
    print '(2x,3es25.16)', nearest(b(i), -1d0), set_exponent(b(i), -2), &
        scale(abs(b(i)), -3)
    print '(i2,i6,3es44.33e4)', i, exponent(c(i)), fraction(c(i)), &
        spacing(c(i)), rrspacing(c(i))
    print '(2x,2es44.33e4)', set_exponent(c(i), 3), scale(abs(c(i)), -5)
  end do
end program
