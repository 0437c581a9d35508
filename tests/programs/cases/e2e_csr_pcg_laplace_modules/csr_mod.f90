module csr_mod
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
  type csr_matrix
    integer :: n = 0, nnz = 0
    integer, allocatable :: rowptr(:), col(:)
    real(wp), allocatable :: val(:)
  end type csr_matrix
  interface operator(.times.)
    module procedure csr_matvec
  end interface
contains
  subroutine csr_build_laplace(a, m)
    ! 2-D five-point Laplacian on an m x m grid
    type(csr_matrix), intent(out) :: a
    integer, intent(in) :: m
    integer :: i, j, row, k
    a%n = m * m
    allocate (a%rowptr(a%n + 1), a%col(5 * a%n), a%val(5 * a%n))
    k = 0
    a%rowptr(1) = 1
    do j = 1, m
      do i = 1, m
        row = (j - 1) * m + i
        if (j > 1) call put(row - m, -1.0_wp)
        if (i > 1) call put(row - 1, -1.0_wp)
        call put(row, 4.0_wp + 0.1_wp * mod(row, 3))
        if (i < m) call put(row + 1, -1.0_wp)
        if (j < m) call put(row + m, -1.0_wp)
        a%rowptr(row + 1) = k + 1
      end do
    end do
    a%nnz = k
  contains
    subroutine put(c, v)
      integer, intent(in) :: c
      real(wp), intent(in) :: v
      k = k + 1
      a%col(k) = c
      a%val(k) = v
    end subroutine put
  end subroutine csr_build_laplace

  function csr_matvec(a, x) result(y)
    type(csr_matrix), intent(in) :: a
    real(wp), intent(in) :: x(:)
    real(wp) :: y(size(x))
    integer :: i, k
    do i = 1, a%n
      y(i) = 0.0_wp
      do k = a%rowptr(i), a%rowptr(i + 1) - 1
        y(i) = y(i) + a%val(k) * x(a%col(k))
      end do
    end do
  end function csr_matvec

  pure function csr_diag(a) result(d)
    type(csr_matrix), intent(in) :: a
    real(wp) :: d(a%n)
    integer :: i, k
    d = 0.0_wp
    do i = 1, a%n
      do k = a%rowptr(i), a%rowptr(i + 1) - 1
        if (a%col(k) == i) d(i) = a%val(k)
      end do
    end do
  end function csr_diag
end module csr_mod
