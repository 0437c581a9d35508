module sparse_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type csr_matrix
     integer :: n = 0, nnz = 0
     integer, pointer :: rowptr(:) => null()
     integer, pointer :: colind(:) => null()
     real(dp), pointer :: val(:) => null()
  end type csr_matrix
  type cg_stats
     real(dp) :: resid
     integer :: iters
     logical :: converged
  end type cg_stats
  interface operator(*)
     module procedure csr_matvec
  end interface
contains
  subroutine csr_alloc(a, n, nnz)
    type(csr_matrix), intent(inout) :: a
    integer, intent(in) :: n, nnz
    a%n = n; a%nnz = nnz
    allocate(a%rowptr(n+1), a%colind(nnz), a%val(nnz))
    a%rowptr = 0; a%colind = 0; a%val = 0.0_dp
  end subroutine csr_alloc

  subroutine csr_free(a)
    type(csr_matrix), intent(inout) :: a
    if (associated(a%rowptr)) deallocate(a%rowptr)
    if (associated(a%colind)) deallocate(a%colind)
    if (associated(a%val)) deallocate(a%val)
    a%n = 0; a%nnz = 0
  end subroutine csr_free

  ! 2-D Laplacian on an m x m grid, 5-point stencil
  subroutine laplace2d(a, m)
    type(csr_matrix), intent(inout) :: a
    integer, intent(in) :: m
    integer :: i, j, row, k, nnz
    nnz = 5*m*m - 4*m
    call csr_alloc(a, m*m, nnz)
    k = 0
    do j = 1, m
       do i = 1, m
          row = (j-1)*m + i
          a%rowptr(row) = k + 1
          if (j > 1) call put(row - m, -1.0_dp)
          if (i > 1) call put(row - 1, -1.0_dp)
          call put(row, 4.0_dp)
          if (i < m) call put(row + 1, -1.0_dp)
          if (j < m) call put(row + m, -1.0_dp)
       end do
    end do
    a%rowptr(m*m+1) = k + 1
  contains
    subroutine put(c, v)
      integer, intent(in) :: c
      real(dp), intent(in) :: v
      k = k + 1
      a%colind(k) = c
      a%val(k) = v
    end subroutine put
  end subroutine laplace2d

  function csr_matvec(a, x) result(y)
    type(csr_matrix), intent(in) :: a
    real(dp), intent(in) :: x(:)
    real(dp) :: y(size(x))
    integer :: i, k
    do i = 1, a%n
       y(i) = 0.0_dp
       do k = a%rowptr(i), a%rowptr(i+1) - 1
          y(i) = y(i) + a%val(k) * x(a%colind(k))
       end do
    end do
  end function csr_matvec

  function diag_of(a) result(d)
    type(csr_matrix), intent(in) :: a
    real(dp) :: d(a%n)
    integer :: i, k
    d = 0.0_dp
    do i = 1, a%n
       do k = a%rowptr(i), a%rowptr(i+1) - 1
          if (a%colind(k) == i) d(i) = a%val(k)
       end do
    end do
  end function diag_of
end module sparse_mod
