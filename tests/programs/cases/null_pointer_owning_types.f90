! POINTER variables initialised with NULL() whose type has ALLOCATABLE
! components (module and local ones), used across units with the module's
! other variables of that type.
module state_mod
  implicit none
  type cellv
    real, allocatable :: w(:)
    integer :: id = -1
  end type cellv
  type(cellv), allocatable, save, target :: cells(:)
  type(cellv), pointer, save :: focus(:) => null()
  type(cellv), save :: single
  real, allocatable, save :: grid(:,:)
end module state_mod

subroutine setup(n)
  use state_mod
  implicit none
  integer, intent(in) :: n
  integer :: i
  allocate(cells(n), grid(n, 2))
  do i = 1, n
    allocate(cells(i)%w(i))
    cells(i)%w = real(i)
  end do
  grid = reshape((/ (real(i), i = 1, 2 * n) /), (/ n, 2 /))
  focus => cells(2:n:2)
end subroutine setup

subroutine reset_one(c)
  use state_mod, only: cellv
  implicit none
  type(cellv), intent(out) :: c
  allocate(c%w(1))
  c%w = 0.5
end subroutine reset_one

program null_pointer_owning_types
  use state_mod
  implicit none
  interface
    subroutine reset_one(c)
      use state_mod, only: cellv
      type(cellv), intent(out) :: c
    end subroutine reset_one
  end interface
  type(cellv), pointer :: here => null()
  integer :: i
  write (*, '(a,2l2)') 'null', associated(focus), associated(here)
  call setup(5)
  write (*, '(a,5i3)') 'ids', cells%id
  write (*, '(a,5f5.1)') 'sums', (sum(cells(i)%w), i = 1, 5)
  write (*, '(a,2i3)') 'focus', size(focus), size(focus(2)%w)
  call reset_one(cells(3))
  write (*, '(a,i3,f5.1,i3)') 'reset', size(cells(3)%w), cells(3)%w(1), cells(3)%id
  single = cells(4)
  cells(4)%w = -1.0
  write (*, '(a,4f5.1)') 'copy', single%w
  write (*, '(a,2f6.1)') 'grid', sum(grid, dim=1)
  here => focus(1)
  write (*, '(a,l2,f5.1)') 'here', associated(here, cells(2)), here%w(2)
end program null_pointer_owning_types
