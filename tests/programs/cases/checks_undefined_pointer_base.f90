! Undefined-value checks (-Hu) of a component read through a POINTER:
! an associated pointer's defined component is silent; a disassociated
! pointer gives its association message 1572 (serious: the run ends).
program checks_undefined_pointer_base
  implicit none
  type plain
    integer :: n
  end type plain
  type(plain), pointer :: q
  type(plain), target :: t
  integer :: k
  t%n = 4
  q => t
  k = q%n
  print *, k
  nullify (q)
  k = q%n
  print *, 'not reached'
end program checks_undefined_pointer_base
