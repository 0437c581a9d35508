module um_grid
  implicit none
  private
  integer, public :: nx = 0, ny = 0
  real, allocatable, public :: field(:,:)
  real, pointer, public :: row_view(:) => null()
  integer, public, parameter :: halo = 1
  public :: grid_init, grid_free, operator(.at.)
  type, public :: ij
     integer :: i, j
  end type ij
  interface operator(.at.)
     module procedure value_at
  end interface
contains
  subroutine grid_init(m, n)
    integer, intent(in) :: m, n
    integer :: i, j
    nx = m; ny = n
    if (allocated(field)) deallocate(field)
    allocate(field(1-halo:m+halo, 1-halo:n+halo))
    field = 0
    do j = 1, n
       do i = 1, m
          field(i, j) = 10*i + j
       end do
    end do
  end subroutine grid_init
  subroutine grid_free()
    if (allocated(field)) deallocate(field)
    nullify(row_view)
    nx = 0; ny = 0
  end subroutine grid_free
  real function value_at(f, p)
    real, intent(in) :: f(:,:)
    type(ij), intent(in) :: p
    ! f is assumed shape: lower bounds are 1 here
    value_at = f(p%i + halo, p%j + halo)
  end function value_at
end module um_grid
