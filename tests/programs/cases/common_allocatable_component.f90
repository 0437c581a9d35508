! A COMMON object of a sequence type with ALLOCATABLE components, directly
! or in a component of derived type.
program common_allocatable_component
  type inner
    sequence
    integer, allocatable :: a(:)
  end type
  type outer
    sequence
    type(inner) :: in
    integer :: k
  end type
  type(outer) :: mo
  type(inner) :: mi
  integer :: n
  common /mc/ n, mo, mi
  n = 1
end program
