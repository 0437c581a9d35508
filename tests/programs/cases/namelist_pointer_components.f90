! Namelist group objects of a type with a POINTER or ALLOCATABLE
! component, directly or inside a component of derived type, are
! refused; a type of plain components is taken.
program namelist_pointer_components
  implicit none
  type with_pointer
    integer :: n
    integer, pointer :: p
  end type
  type with_allocatable
    integer :: n
    real, allocatable :: a(:)
  end type
  type outer
    integer :: k
    type(with_allocatable) :: inner
  end type
  type plain
    integer :: n
    real :: x(2)
  end type
  type(with_pointer) :: wp
  type(outer) :: wo(2)
  type(plain) :: pl
  integer :: i
  namelist /direct/ i, wp
  namelist /nested/ pl, wo
  i = 1
  write (*, nml=nested)
end program
