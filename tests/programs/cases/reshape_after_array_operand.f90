! An inline RESHAPE of a variable or a constant constructor as the later
! operand of an array expression, of elemental calls and inside TRANSPOSE:
! its copies must run before the region that reads the result (they read
! as zeros), as they do for a source built by an implied DO.
module reshape_after_ops
  implicit none
contains
  elemental real function cmin(x, hi)
    real, intent(in) :: x, hi
    cmin = min(x, hi)
  end function cmin
  elemental real function omin(x, hi)
    real, intent(in) :: x
    real, intent(in), optional :: hi
    omin = x
    if (present(hi)) omin = min(x, hi)
  end function omin
end module reshape_after_ops
program reshape_after_array_operand
  use reshape_after_ops
  implicit none
  real :: a(4), b(4), r(4), m(2, 3), hi(6), q(2, 2), e(2, 2)
  integer :: i, n
  n = 1
  a = 1.0
  b = (/ 1.0, 2.0, 3.0, 4.0 /)
  hi = (/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /)
  m = 10.0
  r = a + reshape(b, (/ 4 /))
  print '(4f5.1)', r
  r = a + reshape((/ (real(i * n), i = 1, 4) /), (/ 4 /))
  print '(4f5.1)', r
  r = a + reshape((/ 5.0, 6.0, 7.0, 8.0 /), (/ 4 /))
  print '(4f5.1)', r
  print '(4f5.1)', a * 10.0 + reshape(b(4:1:-1), (/ 4 /))
  e = 1.0
  q = e * 2.0 + reshape(b, (/ 2, 2 /), order=(/ 2, 1 /))
  print '(4f5.1)', q
  print '(6f5.1)', min(m, reshape(hi, (/ 2, 3 /)))
  print '(6f5.1)', cmin(m, reshape(hi, (/ 2, 3 /)))
  print '(6f5.1)', omin(m, reshape(hi, (/ 2, 3 /)))
  print '(6f5.1)', omin(m, transpose(reshape(hi, (/ 3, 2 /))))
  print '(6f5.1)', cmin(hi, reshape(m, (/ 6 /)))
end program reshape_after_array_operand
