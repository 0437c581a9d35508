! A type with an allocatable array component: ALLOCATE of the component,
! a derived assignment that copies it (the copy is the target's own), and
! DEALLOCATE of an outer pointer object releasing the component too, and
! a subroutine's local whose component is allocated on every call (it
! starts unallocated and goes at the exit: no 1001 on the second call).
program allocatable_components
  implicit none
  type bag
    integer :: n = 0
    real, allocatable :: v(:)
  end type bag
  type(bag) :: a, b
  type(bag), pointer :: p
  integer :: i
  print *, allocated(a%v)
  allocate(a%v(3))
  a%n = 3
  do i = 1, 3
    a%v(i) = i * 1.5
  end do
  b = a
  b%v(2) = -1.0
  print *, b%n, b%v(1), b%v(2), b%v(3)
  print *, a%v(1), a%v(2), a%v(3)
  deallocate(a%v)
  print *, allocated(a%v), allocated(b%v)
  b = a
  print *, allocated(b%v)
  allocate(p)
  print *, allocated(p%v)
  allocate(p%v(2))
  p%v = 4.0
  print *, p%v(1) + p%v(2)
  deallocate(p)
  call fill(2)
  call fill(4)
  print *, 'done'
contains
  subroutine fill(n)
    integer, intent(in) :: n
    type(bag) :: t
    integer :: k
    print *, allocated(t%v)
    allocate(t%v(n))
    do k = 1, n
      t%v(k) = k
    end do
    print *, t%v(n)
  end subroutine fill
end program allocatable_components
