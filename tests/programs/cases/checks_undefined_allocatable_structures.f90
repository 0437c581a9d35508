! Undefined-value checks (-Hu) of ALLOCATABLE arrays of structures read
! whole or as a section (output items, array assignments' right sides):
! each element by its components, by the bounds the array descriptor
! holds; a zero-size one is silent. Not allocated: 324, and the run goes
! on for the whole array but ends for a section, as the read would go
! through the null base.
subroutine s
  implicit none
  type pt
    integer :: i
    real :: r(2)
  end type pt
  type(pt), allocatable :: al(:), none(:), empty(:)
  type(pt) :: copy(3)
  allocate(al(3), empty(0))
  al(1)%i = 1
  al(1)%r = 2.0
  al(2) = al(1)
  print *, al(1:2)
  print *, al(2:3)
  print *, al
  copy = al
  al(3) = al(2)
  copy = al
  print *, copy(3)%i, al
  print *, empty
  print *, none
  print *, 'before'
  print *, none(1:2)
  print *, 'after'
end subroutine s

program undefined_alloc_structures
  call s
end program undefined_alloc_structures
