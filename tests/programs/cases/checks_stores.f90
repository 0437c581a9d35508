! Store checks (-Hu): an assignment into an absent OPTIONAL dummy gives
! 1575 before the store (serious: the run ends). Stores into an allocated
! array, an associated pointer and a present dummy are silent.
program checks_stores
  implicit none
  real, allocatable :: a(:)
  real, pointer :: p
  real, target :: t
  allocate(a(2))
  a(1) = 1.0
  a(2:2) = 2.0
  p => t
  p = 3.0
  call set(t)
  print *, a, t
  call set()
  print *, 'not reached'
contains
  subroutine set(x)
    real, optional :: x
    x = 4.0
  end subroutine set
end program checks_stores
