! Undefined-value checks (-Hu) of component chains read whole through an
! ALLOCATABLE array of structures: every element by the bounds its array
! descriptor holds (323 once for the reference; a zero-size one is
! silent); an unallocated base is 324, and the program ends there, as the
! read would go through the null base.
subroutine s
  implicit none
  type pt
    real :: x
    integer :: k(2)
  end type pt
  type(pt), allocatable :: al(:), none(:), empty(:)
  allocate(al(3), empty(0))
  al(1)%x = 1.0
  al(2)%x = 2.0
  print *, al(1:2)%x
  print *, al%x
  al(3)%x = 3.0
  print *, al%x
  print *, empty%x
  print *, al%k(1)
  print *, 'before'
  print *, none%x
  print *, 'after'
end subroutine s
program undefined_allocatable_chains
  call s
end program undefined_allocatable_chains
