! SUM, PRODUCT and the other array functions of COMPLEX sections: the
! library is told the elements are COMPLEX, not their real parts.
program main
  implicit none
  complex :: c(3,4), d(4), e(2,3)
  complex(8) :: x(4), p
  integer :: i, j
  forall (i = 1:3, j = 1:4) c(i,j) = cmplx(i + j, i - j)
  d = (/ (cmplx(i, 2*i), i = 1, 4) /)
  x = (/ (1d0, 2d0), (3d0, -1d0), (0.5d0, 1d0), (-2d0, 4d0) /)
  p = product(x(1:3))
  write(*, '(2f9.3)') p, product(x(2:4:2)), sum(x(1:3))
  e = reshape((/ (cmplx(real(i), 1.0), i = 1, 6) /), (/ 2, 3 /))
  write(*, '(2f8.2)') sum(e(1, :)), product(e(:, 2)), sum(e(2, 2:3)), product(e(1, 1:3:2))
  write(*, '(2f8.2)') sum(e(:, 2:3), dim=2), product(e(1:2, 1:2), dim=2)
  write(*, '(8f6.1)') cshift(c(2, :), 1), eoshift(c(:, 3), -1), spread(c(1, 1:2), 1, 2)
  write(*, '(8f6.1)') transpose(c(1:2, 2:3)), pack(c(:, 2), real(c(:, 2)) > 3), reshape(c(1:2, 1:2), (/ 4 /))
  write(*, '(8f6.1)') matmul(c(:, 1:2), d(3:4)), matmul(d(1:3), c(:, 2:3)), merge(c(1, :), d, real(d) > 2)
end program
