! REAL(8) negation, ABS, SQRT, MIN and MAX, compares with a NaN and a
! function result, in XMM registers.
program real8_operations
  implicit none
  real(8) :: x, y, nan, zero
  call values(x, y, zero)
  nan = zero / zero
  print '(3f14.8)', -x, abs(-x), sqrt(y)
  print '(2f14.8)', min(x, y), max(x, -y)
  print '(3l2)', nan /= nan, nan == nan, nan < x
  print '(2l2)', x < y, x >= y
  print '(f20.15)', hyp(x, y)
  print '(f20.15)', x * x + 2
contains
  subroutine values(a, b, c)
    real(8), intent(out) :: a, b, c
    a = 3.5d0
    b = 2.0d0
    c = 0.0d0
  end subroutine values
  real(8) function hyp(a, b)
    real(8), intent(in) :: a, b
    hyp = sqrt(a * a + b * b) / 3.0d0
  end function hyp
end program real8_operations
