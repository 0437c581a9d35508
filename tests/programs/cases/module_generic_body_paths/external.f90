function disc_area(r) result(a)
  real, intent(in) :: r
  real :: a
  a = 3.0 * r * r
end function disc_area
function grow(b, f) result(c)
  use boxes
  type(box), intent(in) :: b
  real, intent(in) :: f
  type(box) :: c
  c = box(b%w * f, b%h * f)
end function grow
