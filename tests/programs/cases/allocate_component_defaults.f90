! ALLOCATE gives the targets of POINTER and ALLOCATABLE components their
! type's default initial values, where no variable of the unit has that type.
module lists
  implicit none
  type node
    integer :: val = -1
    character(len=3) :: tag = 'new'
    type(node), pointer :: next => null()
  end type
  type item
    real :: w = 2.5
    integer :: c(2) = (/ 7, 8 /)
  end type
  type bag
    integer :: n = 0
    type(item), allocatable :: items(:)
    type(node), pointer :: head => null()
  end type
  type(bag) :: shared
contains
  subroutine fill(b, n)
    type(bag), intent(inout) :: b
    integer, intent(in) :: n
    allocate(b%items(n))
    b%n = n
    b%items(n)%w = 1.0
  end subroutine
  subroutine push(b, v)
    type(bag), intent(inout) :: b
    integer, intent(in) :: v
    type(node), pointer :: p
    allocate(p)
    p%val = v
    p%next => b%head
    b%head => p
  end subroutine
end module

subroutine chain_twice(first)
  use lists, only: node
  implicit none
  type(node) :: first
  allocate(first%next)
  allocate(first%next%next)
  print '(i3,1x,a,1x,i3,1x,a,l2)', first%next%val, first%next%tag, first%next%next%val, &
        first%next%next%tag, associated(first%next%next%next)
end subroutine

program main
  use lists
  implicit none
  type(bag) :: b
  type(node) :: start
  integer :: i
  call fill(b, 3)
  print '(3f5.1,6i3)', (b%items(i)%w, i = 1, 3), (b%items(i)%c, i = 1, 3)
  allocate(b%head)
  print '(i3,1x,a,l2)', b%head%val, b%head%tag, associated(b%head%next)
  call push(b, 4)
  print '(2i3)', b%head%val, b%head%next%val
  allocate(shared%items(2))
  print '(2f5.1,4i3)', shared%items%w, shared%items(1)%c, shared%items(2)%c
  allocate(shared%head)
  print '(i3,1x,a)', shared%head%val, shared%head%tag
  call chain_twice(start)
end program
