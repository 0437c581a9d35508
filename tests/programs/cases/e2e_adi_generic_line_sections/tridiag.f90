! Constant-coefficient tridiagonal solves for one line of a grid, real and double
module tridiag
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  interface line_solve
    module procedure line_solve_s, line_solve_d
  end interface
contains
  subroutine line_solve_d(lam, u)
    ! (1 + 2 lam) u(i) - lam (u(i-1) + u(i+1)) = rhs(i), zero ends
    real(dp), intent(in) :: lam
    real(dp), intent(inout) :: u(:)
    real(dp), allocatable :: cp(:)
    real(dp) :: m
    integer :: i, n
    n = size(u)
    allocate(cp(n))
    m = 1.0_dp + 2.0_dp * lam
    cp(1) = -lam / m
    u(1) = u(1) / m
    do i = 2, n
      m = 1.0_dp + 2.0_dp * lam + lam * cp(i-1)
      cp(i) = -lam / m
      u(i) = (u(i) + lam * u(i-1)) / m
    end do
    do i = n - 1, 1, -1
      u(i) = u(i) - cp(i) * u(i+1)
    end do
  end subroutine line_solve_d

  subroutine line_solve_s(lam, u)
    real(sp), intent(in) :: lam
    real(sp), intent(inout) :: u(:)
    real(dp) :: w(size(u))
    w = u
    call line_solve_d(real(lam, dp), w)
    u = real(w, sp)
  end subroutine line_solve_s
end module tridiag
