! An element, section or substring of a POINTER or ALLOCATABLE variable or
! component is not a pointer or allocatable actual; the whole one is.
module pointer_actual_parts_mod
  implicit none
  type holder
    integer, pointer :: p(:)
  end type holder
contains
  subroutine takes_pointer(x)
    integer, pointer :: x(:)
    write(*,*) associated(x)
  end subroutine takes_pointer
  subroutine takes_allocatable(a)
    integer, allocatable :: a(:)
    write(*,*) allocated(a)
  end subroutine takes_allocatable
  subroutine takes_string(s)
    character(len=*), pointer :: s
    write(*,*) associated(s)
  end subroutine takes_string
end module pointer_actual_parts_mod

program pointer_actual_parts
  use pointer_actual_parts_mod
  implicit none
  type(holder) :: v(2)
  integer, pointer :: p(:)
  integer, allocatable :: a(:)
  character(len=5), pointer :: s
  allocate(p(4), v(1)%p(3), a(3), s)
  call takes_pointer(p(1:2))
  call takes_pointer(v(1)%p(2:3))
  call takes_pointer(v(1)%p)
  call takes_allocatable(a(2:3))
  call takes_allocatable(a)
  call takes_string(s(1:2))
  call takes_string(s)
end program pointer_actual_parts
