! Triangles and frames built on the vector operators.
module geometry_mod
  use vec3_mod
  implicit none
  type triangle
    type(vec3) :: p(3)
  end type triangle
contains
  function normal(t) result(n)
    type(triangle), intent(in) :: t
    type(vec3) :: n
    n = (t%p(2) - t%p(1)) .x. (t%p(3) - t%p(1))
  end function normal
  real(8) function area(t)
    type(triangle), intent(in) :: t
    area = 0.5d0 * vlen(normal(t))
  end function area
  function centroid(t) result(c)
    type(triangle), intent(in) :: t
    type(vec3) :: c
    c = (1d0 / 3d0) * (t%p(1) + t%p(2) + t%p(3))
  end function centroid
  real(8) function triple(a, b, c)
    type(vec3), intent(in) :: a, b, c
    triple = a .dot. (b .x. c)
  end function triple
end module geometry_mod
