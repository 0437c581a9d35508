! Small matrix products of constant shape: matrix by matrix, matrix by
! vector and vector by matrix, INTEGER, REAL and mixed, sections, inside
! a larger expression, with zero extents, under WHERE and FORALL, the
! forms the run time keeps (COMPLEX, LOGICAL, a TRANSPOSE operand, too
! many operations), and INTEGER(1) after the REAL(8) ones.
program inline_matmul
  implicit none
  real(8) :: a(6,6), b(6,6), c(6,6), e(9,9), f(9,9)
  real(4) :: s(2,3), t(3,2), sv(3)
  integer :: ia(3,4), ib(4,2), iu(3), iw(4), ic(3,2)
  integer(8) :: ka(2,2)
  complex(8) :: za(2,2), zb(2,2)
  logical :: la(2,3), lb(3,2)
  real(8) :: z0(0,3), z1(3,2), zr(0,2), y0(2,0), y1(0,2), yr(2,2)
  integer :: i, j
  integer(1) :: p(3,3), q(3,3)
  do j = 1, 6
    do i = 1, 6
      a(i,j) = i + 10*j
      b(i,j) = mod(i*j, 5) - 2
    end do
  end do
  c = matmul(a, b) + 0
  print '(6F9.1)', c
  c = a + matmul(a, b(:, 6:1:-1))
  print '(6F9.1)', c(:, 1:2)
  c(1:2, 1:3) = matmul(a(2:3, :), b(:, 1:3))
  print '(3F9.1)', c(1:2, 1:3)
  print '(6F9.1)', matmul(a(1, :), b)
  print '(6F9.1)', matmul(b, a(:, 2))
  print '(6F9.1)', matmul(transpose(a), b(:, 1))
  do j = 1, 9
    do i = 1, 9
      e(i,j) = real(i - j, 8) / 4
    end do
  end do
  f = matmul(e, e) + 0
  print '(9F8.2)', f(:, 9)
  s = reshape((/ 1., 2., 3., 4., 5., 6. /), (/ 2, 3 /))
  t = reshape((/ 0.5, -1., 2., 1.5, 3., -2. /), (/ 3, 2 /))
  sv = (/ 1., -1., 2. /)
  print '(4F8.2)', matmul(s, t) * 2
  print '(2F8.2)', matmul(s, sv)
  ia = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  ib = reshape((/ (3 - i, i = 1, 8) /), (/ 4, 2 /))
  iu = (/ 2, -1, 3 /)
  iw = (/ 1, 0, -2, 5 /)
  ic = matmul(ia, ib) - 1
  print '(6I5)', ic
  print '(4I5)', matmul(iu, ia)
  print '(3I5)', matmul(ia, iw)
  print '(3F8.2)', matmul(ia, real(iw))
  print '(3F8.2)', matmul(real(ia, 8), real(iw, 8)) + sum(matmul(s(1, :), t))
  ka = reshape((/ 3000000000_8, 1_8, -2_8, 4_8 /), (/ 2, 2 /))
  print '(2I21)', matmul(ka, ka) + 0
  za = reshape((/ (1d0, 2d0), (0d0, 1d0), (3d0, -1d0), (2d0, 0d0) /), (/ 2, 2 /))
  zb = matmul(za, za) + 0
  print '(4F7.1)', zb
  la = reshape((/ .true., .false., .true., .true., .false., .false. /), (/ 2, 3 /))
  lb = reshape((/ .false., .true., .false., .true., .false., .true. /), (/ 3, 2 /))
  print '(4L2)', matmul(la, lb)
  z1 = 1
  zr = matmul(z0, z1) + 0
  print '(2I3)', size(zr, 1), size(zr, 2)
  y0 = 0
  y1 = 0
  yr = matmul(y0, y1) + 1
  print '(4F5.1)', yr
  do i = 1, 2
    c(1:2, 1:2) = matmul(a(i:i+1, 1:3), b(1:3, i:i+1)) + i
    print '(4F9.1)', c(1:2, 1:2)
  end do
  where (a(1:2, 1:2) > 15) c(1:2, 1:2) = matmul(a(1:2, 1:2), b(1:2, 1:2))
  print '(4F9.1)', c(1:2, 1:2)
  forall (i = 1:3) c(i, 1:4) = matmul(a(i, 1:3), b(1:3, 1:4)) + i
  print '(4F9.1)', c(1:3, 1:4)
  p = reshape(int((/ (mod(i, 4), i = 1, 9) /), 1), (/ 3, 3 /))
  q = matmul(p, p) + 0
  print '(9I4)', q
end program
