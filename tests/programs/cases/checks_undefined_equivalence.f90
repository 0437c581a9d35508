! Undefined-value checks (-Hu) of module variables in an EQUIVALENCE: the
! module's storage is filled before first use, so a member no unit sets
! is reported where it is read, through either name; a member that shares
! its bytes with an initialised one is not filled and keeps that value,
! and a value one unit sets is seen through the other name.
module hu_equivalenced_state
  implicit none
  integer :: a, b(3), c
  real :: r
  integer :: preset = 5, shared_with_preset(2)
  integer :: plain
  equivalence (a, b(2))
  equivalence (c, r)
  equivalence (preset, shared_with_preset(2))
end module hu_equivalenced_state

subroutine setup()
  use hu_equivalenced_state
  implicit none
  b(3) = 4
  c = 1
end subroutine setup

program checks_undefined_equivalence
  use hu_equivalenced_state
  implicit none
  integer :: k
  call setup()
  print *, b(3), c, preset, shared_with_preset(2)
  k = a
  k = b(1)
  if (r /= 0.0) k = 2
  k = plain
  print *, 'done'
end program checks_undefined_equivalence
