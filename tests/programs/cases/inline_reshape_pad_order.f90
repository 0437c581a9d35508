! RESHAPE with PAD and ORDER of constant values into constant shapes:
! SOURCE a variable, a section, a named constant or a constructor, PAD
! used whole, over and over and in part, PAD of rank 2, ORDER alone and
! with PAD, rank 3, INTEGER, REAL(8), REAL(16) and LOGICAL, inside
! expressions.
program inline_reshape_pad_order
  implicit none
  real, parameter :: p(6) = (/ 1., 2., 3., 4., 5., 6. /)
  integer, parameter :: ord(3) = (/ 3, 1, 2 /)
  real :: a(6), c(3,2), d(2,4), e(4,3), x(2), w(2,2)
  integer :: k(5), m(3,3), n3(2,3,2), q(2,2)
  real(8) :: r8(3), z(2,3)
  real(16) :: h(4), hq(2,3)
  logical :: l(3), lm(2,3)
  integer :: i
  a = (/ (10.0 * i, i = 1, 6) /)
  x = (/ -1.0, -2.0 /)
  k = (/ 1, 2, 3, 4, 5 /)
  r8 = (/ 0.5d0, 1.5d0, 2.5d0 /)
  l = (/ .true., .false., .true. /)
  q = reshape((/ 7, 8, 9, 6 /), (/ 2, 2 /))
  c = reshape(a, (/ 3, 2 /), order = (/ 2, 1 /))
  print '(6F6.1)', c
  c = reshape(p, (/ 3, 2 /), order = (/ 2, 1 /)) + 1.0
  print '(6F6.1)', c
  d = reshape(p, (/ 2, 4 /), pad = x)
  print '(8F6.1)', d
  e = reshape(a(1:5), (/ 4, 3 /), x)
  print '(12F6.1)', e
  e = reshape(a(6:1:-2), (/ 4, 3 /), x, (/ 2, 1 /))
  print '(12F6.1)', e
  m = reshape(k, (/ 3, 3 /), pad = q)
  print '(9I3)', m
  m = reshape(k(5:1:-1), (/ 3, 3 /), (/ 0 /), (/ 2, 1 /))
  print '(9I3)', m
  n3 = reshape(k, (/ 2, 3, 2 /), (/ -1, -2, -3 /), ord)
  print '(12I3)', n3
  z = reshape(r8, (/ 2, 3 /), (/ 9d0 /), (/ 2, 1 /))
  print '(6F6.2)', z
  h = (/ 1.25_16, -2.5_16, 3.0_16, 0.125_16 /)
  hq = reshape(h, (/ 2, 3 /), (/ 7.0_16 /), (/ 2, 1 /))
  print '(6F8.3)', hq
  hq = reshape(h(4:1:-1), (/ 2, 3 /), h(1:2))
  print '(6F8.3)', hq
  lm = reshape(l, (/ 2, 3 /), pad = (/ .false. /), order = (/ 2, 1 /))
  print '(6L2)', lm
  w = 2.0 * reshape((/ 1.0, 2.0, 3.0 /), (/ 2, 2 /), (/ 5.0 /), (/ 2, 1 /))
  print '(4F6.1)', w
  print '(4F6.1)', sum(reshape(p(1:3), (/ 2, 2 /), x, (/ 2, 1 /)), dim = 1)
end program
