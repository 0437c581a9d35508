! Association checks (-Hu) of component chains passed as actual
! arguments: a POINTER component's section and an ALLOCATABLE
! component's through a scalar POINTER base. Associated ones are passed
! to an INTENT(OUT) dummy (no value check); a disassociated base gives
! 1572 before the component's descriptor is read through it.
program checks_pointer_chain_actual
  implicit none
  type holder
    real, pointer :: p(:) => null()
    real, allocatable :: a(:)
  end type holder
  type(holder) :: h
  type(holder), pointer :: q => null(), r
  real, target :: t(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  h%p => t
  allocate (r)
  allocate (r%a(3))
  call fill(h%p(2:3))
  call fill(r%a(1:2))
  print *, t, r%a(1:2)
  print *, 'start'
  call fill(q%a(1:2))
  print *, 'not reached'
contains
  subroutine fill(x)
    real, intent(out) :: x(:)
    x = 7.0
  end subroutine fill
end program checks_pointer_chain_actual
