! Undefined-value checks (-Hu) of a module's variables: the first unit
! that runs fills the module's storage once, so a variable no unit sets
! is reported where it is read, and a value one unit sets stays set when
! another unit that uses the module starts. Initialised variables keep
! their values.
module hu_shared_state
  implicit none
  type pair
    integer :: a, b
  end type pair
  integer :: n_set, n_unset
  integer :: preset = 5
  real :: table(3)
  character(len=4) :: tag
  type(pair) :: p
end module hu_shared_state

subroutine setup()
  use hu_shared_state
  implicit none
  n_set = 1
  table(2) = 2.0
  tag = 'abcd'
  p%a = 3
end subroutine setup

subroutine later()
  use hu_shared_state, only: n_set, preset, tag
  implicit none
  print *, n_set, preset, tag
end subroutine later

program checks_undefined_module
  use hu_shared_state
  implicit none
  integer :: k
  call setup()
  call later()
  print *, table(2), p%a
  k = n_unset
  if (table(1) > 0.0) k = 2
  if (p%b > 0) k = 3
  call later()
end program checks_undefined_module
