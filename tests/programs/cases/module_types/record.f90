! An external subroutine that fills the module's variable of a type from
! a local variable of the other type.
subroutine record(ax, ay, bx, by, tag)
  use geometry
  real, intent(in) :: ax, ay, bx, by
  integer, intent(in) :: tag
  type(point) :: a
  a%x = ax
  a%y = ay
  last%ends(1) = a
  last%ends(2)%x = bx
  last%ends(2)%y = by
  last%tag = tag
  last%label = 'seg'
  call shift_origin(1.0, 0.5)
end subroutine
