module ccm
  implicit none
  type rec
    real :: v
    character(len=5) :: label
  end type rec
contains
  subroutine relabel(r, s)
    type(rec), intent(inout) :: r(:)
    character(len=*), intent(in) :: s
    r%label = s
    r(size(r))%label = 'last'
  end subroutine relabel
end module ccm
program character_component_dummies
  use ccm
  implicit none
  type(rec), allocatable :: a(:)
  type(rec), pointer :: p(:)
  type(rec), target :: t(5)
  character(len=5) :: names(3)
  integer :: n
  n = 3
  allocate(a(n))
  a%v = 1.0
  a%label = 'alloc'
  write(*,'(3(a,"|"))') a%label
  call relabel(a, 'dummy')
  write(*,'(3(a,"|"))') a%label
  t%label = 'tgt'
  p => t(1:5:2)
  p%label = 'ptr'
  write(*,'(5(a,"|"))') t%label
  call relabel(t(2:4), 'sec')
  write(*,'(5(a,"|"))') t%label
  names = a%label
  a%label = names(3:1:-1)
  write(*,'(3(a,"|"))') a%label
  a(1:2)%label = a(2:3)%label // 'xyz'
  write(*,'(3(a,"|"))') a%label
end program character_component_dummies
