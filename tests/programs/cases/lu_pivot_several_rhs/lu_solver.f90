! LU factors with partial pivoting (MAXLOC, vector-subscripted row swaps)
! of assumed-shape arrays, and a solve of several right-hand sides.
module lu_solver
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  private
  public :: dp, lu_factor, lu_solve, mat_print, residual_norm
contains
  subroutine lu_factor(a, piv, info)
    real(dp), intent(inout) :: a(:,:)
    integer, intent(out) :: piv(:)
    integer, intent(out) :: info
    integer :: n, k, p, i
    integer :: loc(1)
    n = size(a, 1)
    info = 0
    piv = (/ (i, i = 1, n) /)
    do k = 1, n - 1
      loc = maxloc(abs(a(k:n, k)))
      p = loc(1) + k - 1
      if (abs(a(p, k)) < tiny(1.0_dp)) then
        info = k
        return
      end if
      if (p /= k) then
        a((/ k, p /), :) = a((/ p, k /), :)
        piv((/ k, p /)) = piv((/ p, k /))
      end if
      a(k+1:n, k) = a(k+1:n, k) / a(k, k)
      do i = k + 1, n
        a(i, k+1:n) = a(i, k+1:n) - a(i, k) * a(k, k+1:n)
      end do
    end do
    if (abs(a(n, n)) < tiny(1.0_dp)) info = n
  end subroutine lu_factor

  subroutine lu_solve(lu, piv, b)
    real(dp), intent(in) :: lu(:,:)
    integer, intent(in) :: piv(:)
    real(dp), intent(inout) :: b(:,:)
    integer :: n, i, j
    n = size(lu, 1)
    b = b(piv, :)
    do j = 1, size(b, 2)
      do i = 2, n
        b(i, j) = b(i, j) - dot_product(lu(i, 1:i-1), b(1:i-1, j))
      end do
      do i = n, 1, -1
        if (i < n) b(i, j) = b(i, j) - dot_product(lu(i, i+1:n), b(i+1:n, j))
        b(i, j) = b(i, j) / lu(i, i)
      end do
    end do
  end subroutine lu_solve

  subroutine mat_print(title, m)
    character(len=*), intent(in) :: title
    real(dp), intent(in) :: m(:,:)
    integer :: i
    write(*, '(a, " (", i0, "x", i0, ")")') title, size(m,1), size(m,2)
    do i = 1, size(m, 1)
      write(*, '(10f10.4)') m(i, :)
    end do
  end subroutine mat_print

  function residual_norm(a, x, b) result(r)
    real(dp), intent(in) :: a(:,:), x(:,:), b(:,:)
    real(dp) :: r
    r = maxval(abs(matmul(a, x) - b))
  end function residual_norm
end module lu_solver
