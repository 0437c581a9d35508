! Undefined-value checks (-Hu) of OPTIONAL INTENT(OUT) dummies: a present
! one is filled at entry like any INTENT(OUT) dummy (scalars, arrays of
! fixed and assumed shape, structures keeping their defaults); an absent
! one is left alone.
module hu_optional_out
  implicit none
  type cell
    integer :: tag = 7
    real :: val
  end type cell
contains
  subroutine opt(x, y, c, d)
    real, intent(out), optional :: x(:)
    integer, intent(out), optional :: y(2)
    type(cell), intent(out), optional :: c, d(:)
    if (present(x)) x(1) = 1.0
    if (present(y)) y(1) = 2
    if (present(c)) c%tag = 3
    if (present(d)) d(1)%val = 4.0
  end subroutine opt
end module hu_optional_out
program checks_intent_out_optional
  use hu_optional_out
  implicit none
  real :: a(3)
  integer :: b(2), k
  type(cell) :: e, f(2)
  a = 1.0
  b = 5
  e%val = 6.0
  f(2)%val = 7.0
  call opt()
  call opt(c=e)
  print *, e%tag
  k = 0
  if (e%val > 0.0) k = 1
  call opt(a, b)
  print *, a(1), b(1)
  if (a(3) > 0.0) k = 2
  if (b(2) > 0) k = 3
  call opt(d=f)
  print *, f(1)%val, f(2)%tag
  if (f(2)%val > 0.0) k = 4
  call opt(y=b)
end program checks_intent_out_optional
