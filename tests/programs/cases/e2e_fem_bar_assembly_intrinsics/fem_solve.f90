module fem_solve
  use fem_mesh
  implicit none
  private
  public :: assemble, apply_dirichlet, tridiag_solve, band_of
contains
  subroutine assemble(m, f, kg, fg)
    type(mesh), intent(in) :: m
    real(dp), intent(in) :: f
    real(dp), intent(out) :: kg(:,:), fg(:)
    integer :: i, idx(2)
    real(dp) :: ke(2,2), t(2,2)
    kg = 0.0_dp
    fg = 0.0_dp
    do i = 1, size(m%el)
      idx = m%el(i)%nodes
      ke = local_stiffness(m%el(i))
      t = transpose(ke)
      if (any(abs(t - ke) > 1.0e-12_dp)) stop 'not symmetric'
      kg(idx, idx) = kg(idx, idx) + ke
      fg(idx) = fg(idx) + local_load(m%el(i), f)
    end do
  end subroutine assemble

  subroutine apply_dirichlet(kg, fg, node, val)
    real(dp), intent(inout) :: kg(:,:), fg(:)
    integer, intent(in) :: node
    real(dp), intent(in) :: val
    fg = fg - kg(:, node) * val
    kg(node, :) = 0.0_dp
    kg(:, node) = 0.0_dp
    kg(node, node) = 1.0_dp
    fg(node) = val
  end subroutine apply_dirichlet

  function band_of(kg) result(b)
    real(dp), intent(in) :: kg(:,:)
    real(dp) :: b(size(kg,1), 3)
    integer :: i, n
    n = size(kg, 1)
    do i = 1, n
      b(i, 2) = kg(i, i)
    end do
    b(:, 1) = eoshift((/ (kg(i, max(i-1,1)), i = 1, n) /), 0)
    b(1, 1) = 0.0_dp
    b(:, 3) = (/ (kg(i, min(i+1,n)), i = 1, n) /)
    b(n, 3) = 0.0_dp
  end function band_of

  subroutine tridiag_solve(b, rhs, u)
    real(dp), intent(in) :: b(:,:), rhs(:)
    real(dp), intent(out) :: u(:)
    real(dp) :: c(size(rhs)), d(size(rhs)), w
    integer :: i, n
    n = size(rhs)
    c(1) = b(1,3) / b(1,2)
    d(1) = rhs(1) / b(1,2)
    do i = 2, n
      w = b(i,2) - b(i,1) * c(i-1)
      c(i) = b(i,3) / w
      d(i) = (rhs(i) - b(i,1) * d(i-1)) / w
    end do
    u(n) = d(n)
    do i = n-1, 1, -1
      u(i) = d(i) - c(i) * u(i+1)
    end do
  end subroutine tridiag_solve
end module fem_solve
