! DOT_PRODUCT of vectors of different types and kinds: each converted to
! the result's type first (integer and real, real kinds, complex and real,
! integer kinds, logical kinds), as sections and expressions too.
program dot_product_mixed_types
  implicit none
  integer :: a(4), i
  integer(1) :: b1(4)
  integer(8) :: k8(4)
  real :: r(4)
  real(8) :: d(4)
  complex :: z(4)
  logical(1) :: l1(3)
  logical :: l4(3)
  a = (/ 1, 2, 3, 4 /)
  b1 = (/ 5_1, -6_1, 7_1, -8_1 /)
  k8 = (/ 3000000000_8, 1_8, 2_8, 3_8 /)
  r = (/ 0.5, 1.5, 2.5, 3.5 /)
  d = (/ 0.25d0, 0.5d0, 0.75d0, 1.0d0 /)
  z = (/ (cmplx(i, -i), i = 1, 4) /)
  l1 = (/ .false., .true., .false. /)
  l4 = (/ .true., .true., .false. /)
  print '(2f10.4)', dot_product(a, r), dot_product(r, a)
  print '(2f10.4)', dot_product(a, d), dot_product(d, r)
  print '(2f10.4)', dot_product(r(4:1:-1), d), dot_product(a(::2) + 1, d(2:4:2))
  print '(4f10.4)', dot_product(z, r), dot_product(a, z)
  print '(4f10.4)', dot_product(r, z), dot_product(z(1:2), d(3:4))
  print '(2i14)', dot_product(a, b1), dot_product(b1, k8)
  print '(2i14)', dot_product(k8, a), dot_product(b1(1:2), b1(1:2))
  print '(2l3)', dot_product(l1, l4), dot_product(l4, .not. l1)
end program
