! FORALL assignments of a scalar value to array sections of the array the
! value reads: every index value's value is taken before any section is
! assigned (under a mask, over two indices, with vector subscripts, of
! INTEGER, REAL, LOGICAL and COMPLEX type, converted to the target's type).
program forall_scalar_into_sections
  implicit none
  real :: m(4, 5)
  integer :: n(3, 4), idx(3), i, j, k
  logical :: l(3, 3)
  complex :: z(3, 3)
  complex(8) :: w(2, 4)
  real :: r(3, 3)
  m = reshape((/ (real(k), k = 1, 20) /), (/ 4, 5 /))
  forall (k = 1:3) m(k + 1, 1:3) = m(k, 4)
  print '(5f6.1)', m
  idx = (/ 3, 1, 2 /)
  forall (k = 1:3) m(idx(k), idx + 2) = m(k, 3) + 0.5
  print '(5f6.1)', m
  forall (k = 1:3, m(k, 1) > 1.5) m(k, 2:4) = k + m(k + 1, 2)
  print '(5f6.1)', m
  forall (k = 1:3) m(k, :) = sum(m(k, 2:3))
  print '(5f6.1)', m
  n = reshape((/ (k, k = 1, 12) /), (/ 3, 4 /))
  forall (i = 1:2, j = 1:2) n(i:i+1, j) = n(i, j + 1) * 2
  print '(4i4)', n
  l = .false.
  forall (k = 1:3) l(k, 1:k) = .not. l(k, 3)
  print '(3l2)', l
  z = (1.0, 2.0)
  forall (k = 1:2) z(k, :) = z(k + 1, 1) * (0.0, 1.0)
  print '(6f6.1)', z
  w = (0.5d0, -1.0d0)
  forall (k = 1:2) w(k, 2:4) = w(3 - k, 1) + k
  print '(8f6.2)', w
  r = 1.0
  forall (k = 1:3) r(k, 1:2) = real(z(k, 3)) + r(k, 3)
  print '(9f6.1)', r
  forall (k = 1:2) z(k, 2:3) = r(k + 1, 1)
  print '(6f6.1)', z
end program
