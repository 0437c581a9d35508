! With default INTEGER mapped to INTEGER(8), EXPONENT and the numeric
! inquiries DIGITS, MAXEXPONENT, MINEXPONENT, PRECISION, RADIX and RANGE
! have default INTEGER results too: they match a default INTEGER dummy.
program mapped_default_integer_model
  implicit none
  real(8) :: v(3)
  real(4) :: w
  real(16) :: q
  integer :: e(3)
  v = (/ 1d-310, -3d0, huge(1d0) /)
  w = 1e-40
  q = 1.0e-4940_16
  e = exponent(v)
  print '(3i7)', e
  print '(8i3)', kind(exponent(v(1))), kind(exponent(w)), kind(exponent(q)), kind(digits(w)), &
      kind(maxexponent(q)), kind(minexponent(w)), kind(precision(v)), kind(radix(w)) + kind(range(q))
  call show(exponent(w), exponent(q), digits(q), range(w))
  call show(maxexponent(v(1)), minexponent(q), precision(w), radix(q))
  print '(i22)', exponent(v(3)) + 5000000000_8
contains
  subroutine show(a, b, c, d)
    integer, intent(in) :: a, b, c, d
    print '(4i8)', a, b, c, d
  end subroutine
end program
