! Vector subscripts in array assignments and expressions: vectors of each
! integer kind, vectors that are sections or expressions, several vectors
! in one reference mixed with triplets and scalars, a left side that
! overlaps the right side, WHERE and FORALL bodies and components.
program vector_subscripts
  implicit none
  type holder
    real :: v(6)
    integer :: n
  end type
  real :: a(8), b(3), c(3), m(4, 5), m3(3, 2)
  integer :: idx(3), jdx(3), k
  integer(1) :: i1(3)
  integer(2) :: i2(3)
  integer(8) :: i8(3)
  type(holder) :: x, xs(4)

  a = (/ (real(k), k = 1, 8) /)
  m = reshape((/ (real(k), k = 1, 20) /), (/ 4, 5 /))
  idx = (/ 3, 1, 2 /)
  jdx = (/ 3, 2, 1 /)
  i1 = (/ 8_1, 2_1, 4_1 /)
  i2 = (/ 7_2, 6_2, 1_2 /)
  i8 = (/ 3_8, 3_8, 8_8 /)

  b = a(idx)
  c = 2.0 * a(idx) - a(jdx) + 1.0
  print '(a, 6f7.1)', 'read     ', b, c
  b = a(i1)
  c = a(i2) * 10.0
  print '(a, 6f7.1)', 'kinds    ', b, c
  b = a(i8) + a(2 * idx(1:3) + 1)
  print '(a, 3f7.1)', 'i8, expr ', b
  b = a(idx(jdx)) + a(idx(3:1:-1))
  print '(a, 3f7.1)', 'nested   ', b

  a(idx + 4) = (/ -1.0, -2.0, -3.0 /)
  a(i1) = a(i1) + 0.5
  print '(a, 8f6.1)', 'stored   ', a
  ! Elements of the left side are read on the right side.
  a(idx) = a(jdx)
  print '(a, 8f6.1)', 'overlap  ', a
  a(idx) = a(idx) * 2.0 + a(idx + 1)
  print '(a, 8f6.1)', 'overlap 2', a

  m3 = m(idx, 2:4:2)
  print '(a, 6f6.1)', 'mixed    ', m3
  m3 = m(jdx, (/ 5, 1 /))
  print '(a, 6f6.1)', 'two vecs ', m3
  m(idx, (/ 5, 1 /)) = m(jdx, (/ 1, 5 /))
  m(2, idx + 1) = -m(idx, 2)
  print '(a, 20f5.1)', 'matrix   ', (m(k, :), k = 1, 4)

  a = (/ (real(k), k = 1, 8) /)
  b = 0.0
  where (a(idx) > 1.5) b = a(idx)
  where (b > 0.0) a(jdx + 5) = b
  print '(a, 8f6.1)', 'where    ', a
  m3 = 0.0
  forall (k = 1:2) m3(idx, k) = m(k, jdx + 1)
  print '(a, 6f6.1)', 'forall   ', m3
  forall (k = 1:3) m(idx(k), idx + 2) = m3(k, 2) + m(k, 1:3)
  print '(a, 20f5.1)', 'forall 2 ', (m(k, :), k = 1, 4)

  x%v = (/ (10.0 * k, k = 1, 6) /)
  do k = 1, 4
    xs(k)%v = real(k)
    xs(k)%n = k
  end do
  b = x%v(idx)
  x%v(idx + 3) = b - 1.0
  print '(a, 6f6.1)', 'component', x%v
  b = xs(idx)%v(2) + xs(jdx)%n
  xs(idx)%n = (/ 7, 8, 9 /)
  print '(a, 3f6.1, 4i3)', 'parts    ', b, xs%n
end program
