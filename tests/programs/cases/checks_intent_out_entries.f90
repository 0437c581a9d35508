! Undefined-value checks (-Hu) of INTENT(OUT) dummies of derived type and
! in units with ENTRY: at each entry the actual's storage becomes
! undefined, so a component or value the procedure leaves unset is
! reported where the caller reads it; a dummy is filled at the entries
! that list it and keeps its value through one that does not.
module checks_intent_out_types
  implicit none
  type point
    integer :: x, y
  end type point
contains
  subroutine set_x(p)
    type(point), intent(out) :: p
    p%x = 1
  end subroutine set_x
end module checks_intent_out_types

program checks_intent_out_entries
  use checks_intent_out_types
  implicit none
  type(point) :: q
  real :: r, s, t
  integer :: n
  q%x = 5
  q%y = 6
  call set_x(q)
  print *, q%x
  if (q%y > 0) n = 1
  r = 1.0
  s = 2.0
  t = 3.0
  call both(r, s)
  print *, r, s
  call only_first(t)
  n = 0
  if (t > 0.0) n = 1
  call first_only(r, s)
  print *, r
  if (s > 0.0) n = 2
  s = 7.0
  call second_list(r)
  print *, r, s
end program checks_intent_out_entries

subroutine both(a, b)
  implicit none
  real, intent(out) :: a, b
  a = 3.0
  b = 4.0
  return
entry only_first(a)
  return
end subroutine both

subroutine first_only(a, b)
  implicit none
  real, intent(out) :: a, b
  a = 5.0
  return
entry second_list(a)
  a = 6.0
end subroutine first_only
