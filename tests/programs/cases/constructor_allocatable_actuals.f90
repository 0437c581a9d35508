! A structure constructor's ALLOCATABLE component given a whole
! ALLOCATABLE array (a variable or a component) takes its allocation
! status and bounds: unallocated stays unallocated, bounds are kept.
module constructor_allocatables
  type a
    integer, allocatable :: v(:)
  end type
  type c
    type(a), allocatable :: z(:)
    character(len=2), allocatable :: s(:,:)
  end type
end module
program constructor_allocatable_actuals
  use constructor_allocatables
  type(a) :: p, arr(3)
  type(c) :: x, y
  integer, allocatable :: u(:)
  type(a), allocatable :: aa(:)
  character(len=2), allocatable :: cs(:,:)
  integer :: i
  p = a(u)
  write(*,'(l2)') allocated(p%v)
  allocate(u(0:4)); u = 7
  p = a(u)
  write(*,'(l2,7i3)') allocated(p%v), lbound(p%v), ubound(p%v), p%v
  arr = (/ a(u(1:2)), a(u), (a(u), i = 1, 1) /)
  write(*,'(6i3)') (lbound(arr(i)%v), size(arr(i)%v), i = 1, 3)
  deallocate(u)
  arr(2:3) = (/ a(u), a(arr(3)%v) /)
  write(*,'(3l2,i3)') (allocated(arr(i)%v), i = 1, 3), lbound(arr(3)%v)
  allocate(aa(2:3))
  allocate(aa(2)%v(-1:0)); aa(2)%v = (/5, 6/)
  x = c(aa, cs)
  aa(2)%v = 0
  write(*,'(l2,i3,l2,2l2,3i3)') allocated(x%z), lbound(x%z), allocated(x%s), &
    allocated(x%z(2)%v), allocated(x%z(3)%v), lbound(x%z(2)%v), x%z(2)%v
  allocate(cs(0:1, 3)); cs = 'ab'
  y = c(x%z, cs)
  write(*,'(l2,5i3,1x,a,2i3)') allocated(y%z), lbound(y%z), lbound(y%s), ubound(y%s), y%s(1,3), y%z(2)%v
  deallocate(aa)
  y = c(aa, y%s)
  write(*,'(2l2)') allocated(y%z), allocated(y%s)
end program
