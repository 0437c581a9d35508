! Undefined-value checks (-Hu, with the other -H checks) of the elements
! an array assignment's right side reads through a component chain of an
! ALLOCATABLE array of structures: whole and as a section (323 once for
! the reference); an unallocated base is 324, and the program ends there.
subroutine s
  implicit none
  type pt
    real :: x
    integer :: k(2)
  end type pt
  type(pt), allocatable :: al(:), none(:)
  real :: t(2)
  integer :: i
  allocate(al(2))
  al(1)%x = 1.0
  t = al%x + 1.0
  al(2)%x = 2.0
  t = 2.0 * al%x
  print *, t
  i = 1
  t = al(i:i+1)%k(2)
  print *, 'before'
  t = none(1:2)%x
  print *, 'after'
end subroutine s
program undefined_alloc_chain_values
  call s
end program undefined_alloc_chain_values
