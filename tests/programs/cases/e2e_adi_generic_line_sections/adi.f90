! Alternating-direction implicit steps for 2-D diffusion: each half step solves
! rows then columns through array sections passed as INTENT(INOUT) dummies
program adi_heat_sections
  use tridiag
  implicit none
  integer, parameter :: n = 15, m = 11
  real(dp), allocatable :: u(:, :), half(:, :)
  real(sp) :: us(n, m)
  real(dp) :: lam, total0, total, pi
  integer :: i, j, step

  pi = 4.0_dp * atan(1.0_dp)
  allocate(u(0:n+1, 0:m+1), half(n, m))
  u = 0.0_dp
  do j = 1, m
    do i = 1, n
      u(i, j) = sin(pi * i / (n + 1)) * sin(pi * j / (m + 1))
    end do
  end do
  us = real(u(1:n, 1:m), sp)
  total0 = sum(u)
  lam = 0.4_dp
  do step = 1, 20
    ! implicit in x: every column index j, solve along i
    do j = 1, m
      call line_solve(lam, u(1:n, j))
    end do
    half = u(1:n, 1:m)
    ! implicit in y: along j for each i (strided sections)
    do i = 1, n
      call line_solve(lam, u(i, 1:m))
    end do
    do i = 1, n
      call line_solve(real(lam, sp), us(i, :))
    end do
    do j = m, 1, -1
      call line_solve(real(lam, sp), us(:, j))
    end do
    if (mod(step, 5) == 0) then
      total = sum(u)
      write (*, '(a,i3,a,f11.7,a,f11.7,a,l2)') 'step', step, ' sum', total, &
        ' peak', maxval(u), ' symmetric', maxval(abs(u(1:n, 1:m) - u(n:1:-1, m:1:-1))) < 1.0e-13_dp
    end if
  end do
  write (*, '(a,f10.6)') 'decay of sum ', total / total0
  ! separable mode: each direction damps by 1/(1 + 4 lam sin^2)
  write (*, '(a,f10.6)') 'predicted    ', (1.0_dp / ((1.0_dp + 4.0_dp * lam * sin(pi / (2 * (n + 1)))**2) * &
    (1.0_dp + 4.0_dp * lam * sin(pi / (2 * (m + 1)))**2)))**20
  write (*, '(a,l2)') 'single agrees', maxval(abs(us - real(u(1:n, 1:m), sp))) < 1.0e-5
  write (*, '(a,i3,i3)') 'peak at', maxloc(u(1:n, 1:m))
  write (*, '(a,l2)') 'halo untouched', all(u(0, :) == 0.0_dp) .and. all(u(:, m+1) == 0.0_dp)
  write (*, '(5f10.6)') u(8, 1:m:2), half(1:n:4, 6)
  deallocate(u, half)
end program adi_heat_sections
