! Base module: a 3-vector type with defined operators and assignment.
module vec_base
  implicit none
  private
  public :: vec3, operator(+), operator(-), operator(*), operator(.dot.), &
            assignment(=), norm, vec_count, zero_vec
  type vec3
    real(8) :: x = 0d0, y = 0d0, z = 0d0
  end type vec3
  interface operator(+)
    module procedure vadd
  end interface
  interface operator(-)
    module procedure vsub, vneg
  end interface
  interface operator(*)
    module procedure vscale_l, vscale_r
  end interface
  interface operator(.dot.)
    module procedure vdot
  end interface
  interface assignment(=)
    module procedure from_array, to_array
  end interface
  integer, save :: assigned = 0
  type(vec3), parameter :: zero_vec = vec3(0d0, 0d0, 0d0)
contains
  elemental function vadd(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c = vec3(a%x + b%x, a%y + b%y, a%z + b%z)
  end function vadd
  elemental function vsub(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c = vec3(a%x - b%x, a%y - b%y, a%z - b%z)
  end function vsub
  elemental function vneg(a) result(c)
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c = vec3(-a%x, -a%y, -a%z)
  end function vneg
  elemental function vscale_l(s, a) result(c)
    real(8), intent(in) :: s
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c = vec3(s * a%x, s * a%y, s * a%z)
  end function vscale_l
  elemental function vscale_r(a, s) result(c)
    type(vec3), intent(in) :: a
    real(8), intent(in) :: s
    type(vec3) :: c
    c = vec3(s * a%x, s * a%y, s * a%z)
  end function vscale_r
  pure function vdot(a, b) result(d)
    type(vec3), intent(in) :: a, b
    real(8) :: d
    d = a%x * b%x + a%y * b%y + a%z * b%z
  end function vdot
  elemental function norm(a) result(d)
    type(vec3), intent(in) :: a
    real(8) :: d
    d = sqrt(a .dot. a)
  end function norm
  subroutine from_array(v, a)
    type(vec3), intent(out) :: v
    real(8), intent(in) :: a(3)
    v%x = a(1); v%y = a(2); v%z = a(3)
    assigned = assigned + 1
  end subroutine from_array
  subroutine to_array(a, v)
    real(8), intent(out) :: a(3)
    type(vec3), intent(in) :: v
    a = (/ v%x, v%y, v%z /)
    assigned = assigned + 1
  end subroutine to_array
  integer function vec_count()
    vec_count = assigned
  end function vec_count
end module vec_base
