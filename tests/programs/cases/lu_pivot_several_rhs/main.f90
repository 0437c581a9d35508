program lu_test
  use lu_solver
  implicit none
  integer, parameter :: n = 5, nrhs = 3
  real(dp) :: a(n, n), lu(n, n), b(n, nrhs), x(n, nrhs), r
  integer :: piv(n), info, i, j
  real(dp) :: sing(3,3)
  integer :: p3(3)

  do j = 1, n
    do i = 1, n
      a(i, j) = real(mod(i * 7 + j * 3, 11), dp) - 5.0_dp
    end do
    a(j, j) = a(j, j) + 0.5_dp * j
  end do
  do j = 1, nrhs
    b(:, j) = (/ (real(i * j, dp), i = 1, n) /)
  end do
  call mat_print('A', a)
  lu = a
  call lu_factor(lu, piv, info)
  write(*, '(a, i0)') 'info = ', info
  write(*, '(a, 5i3)') 'piv =', piv
  call mat_print('LU', lu)
  x = b
  call lu_solve(lu, piv, x)
  call mat_print('X', x)
  r = residual_norm(a, x, b)
  write(*, '(a, l2)') 'residual small:', r < 1.0e-10_dp
  ! Determinant from the factors
  write(*, '(a, es14.6)') 'det magnitude =', abs(product((/ (lu(i,i), i = 1, n) /)))
  sing = reshape((/ 1.0_dp, 2.0_dp, 3.0_dp, 2.0_dp, 4.0_dp, 6.0_dp, 1.0_dp, 1.0_dp, 1.0_dp /), (/3,3/))
  call lu_factor(sing, p3, info)
  write(*, '(a, i0)') 'singular info = ', info
end program lu_test
