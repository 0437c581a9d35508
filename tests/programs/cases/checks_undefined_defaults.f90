! Undefined-value checks (-Hu) of structures with default initialisation:
! a local and an INTENT(OUT) dummy keep their default components and
! have the others undefined, so reads of those are reported (here in IF
! conditions) until they are set, and the printed values are those of a
! run without the checks.
module hu_default_types
  implicit none
  type settings
    integer :: level = 2
    real :: scale
    character(len=4) :: code = 'abcd'
  end type settings
  type holder
    type(settings) :: inner
    integer :: count
  end type holder
end module hu_default_types

subroutine use_local(n)
  use hu_default_types
  implicit none
  integer, intent(in) :: n
  type(settings) :: s
  type(holder) :: h
  integer :: k
  k = 0
  print *, s%level, s%code, h%inner%level, h%inner%code
  if (s%scale > 0.0) k = 1
  if (h%count > 0) k = 2
  s%scale = real(n)
  h%count = n
  print *, s%scale, h%count
end subroutine use_local

subroutine reset(t)
  use hu_default_types
  implicit none
  type(settings), intent(out) :: t
  t%level = t%level + 1
end subroutine reset

program checks_undefined_defaults
  use hu_default_types
  implicit none
  type(settings) :: t
  integer :: k
  call use_local(3)
  t%scale = 5.0
  call reset(t)
  print *, t%level, t%code
  k = 0
  if (t%scale > 0.0) k = 1
  t%scale = 1.5
  call reset(t)
  t%scale = 2.5
  print *, t%level, t%scale, k
end program checks_undefined_defaults
