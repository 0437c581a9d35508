! Association checks (-Hu) of POINTER components after the chain's base:
! a read through a disassociated pointer array component gives 1572
! naming it and stops. Reads through associated ones (an array, and a
! scalar pointer component in the middle of the chain) are silent.
program checks_disassociated_component
  implicit none
  type t
    real, pointer :: w(:) => null()
  end type
  type u
    type(t), pointer :: q => null()
  end type
  type(t), target :: x
  type(u) :: z
  real, target :: a(4)
  real :: y
  a = 1.5
  x%w => a
  z%q => x
  y = x%w(2) + z%q%w(4)
  print *, y
  nullify (x%w)
  y = x%w(1)
  print *, y
end program checks_disassociated_component
