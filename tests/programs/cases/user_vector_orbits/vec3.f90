module vectors3
  implicit none
  private
  integer, parameter, public :: wp = kind(1.0d0)
  type, public :: vec3
    real(wp) :: x = 0.0_wp, y = 0.0_wp, z = 0.0_wp
  end type vec3
  type, public :: body
    character(len=6) :: name
    real(wp) :: mass
    type(vec3) :: pos, vel
  end type body
  type(vec3), parameter, public :: origin = vec3(0.0_wp, 0.0_wp, 0.0_wp)
  type(vec3), parameter, public :: ex = vec3(1.0_wp, 0.0_wp, 0.0_wp), ey = vec3(0.0_wp, 1.0_wp, 0.0_wp)

  public :: operator(+), operator(-), operator(*), operator(/), operator(.dot.), operator(.cross.)
  public :: operator(==), norm, centre_of_mass, kinetic, assignment(=)

  interface operator(+)
    module procedure add
  end interface
  interface operator(-)
    module procedure sub, neg
  end interface
  interface operator(*)
    module procedure scale_left, scale_right
  end interface
  interface operator(/)
    module procedure divide
  end interface
  interface operator(.dot.)
    module procedure dot
  end interface
  interface operator(.cross.)
    module procedure cross
  end interface
  interface operator(==)
    module procedure same
  end interface
  interface assignment(=)
    module procedure from_array, to_array
  end interface
contains
  elemental type(vec3) function add(a, b)
    type(vec3), intent(in) :: a, b
    add = vec3(a%x + b%x, a%y + b%y, a%z + b%z)
  end function add
  elemental type(vec3) function sub(a, b)
    type(vec3), intent(in) :: a, b
    sub = vec3(a%x - b%x, a%y - b%y, a%z - b%z)
  end function sub
  elemental type(vec3) function neg(a)
    type(vec3), intent(in) :: a
    neg = vec3(-a%x, -a%y, -a%z)
  end function neg
  elemental type(vec3) function scale_left(s, a)
    real(wp), intent(in) :: s
    type(vec3), intent(in) :: a
    scale_left = vec3(s * a%x, s * a%y, s * a%z)
  end function scale_left
  elemental type(vec3) function scale_right(a, s)
    type(vec3), intent(in) :: a
    real(wp), intent(in) :: s
    scale_right = s * a
  end function scale_right
  elemental type(vec3) function divide(a, s)
    type(vec3), intent(in) :: a
    real(wp), intent(in) :: s
    divide = (1.0_wp / s) * a
  end function divide
  elemental real(wp) function dot(a, b)
    type(vec3), intent(in) :: a, b
    dot = a%x * b%x + a%y * b%y + a%z * b%z
  end function dot
  elemental type(vec3) function cross(a, b)
    type(vec3), intent(in) :: a, b
    cross = vec3(a%y * b%z - a%z * b%y, a%z * b%x - a%x * b%z, a%x * b%y - a%y * b%x)
  end function cross
  elemental logical function same(a, b)
    type(vec3), intent(in) :: a, b
    same = a%x == b%x .and. a%y == b%y .and. a%z == b%z
  end function same
  elemental real(wp) function norm(a)
    type(vec3), intent(in) :: a
    norm = sqrt(a .dot. a)
  end function norm
  subroutine from_array(v, r)
    type(vec3), intent(out) :: v
    real(wp), intent(in) :: r(3)
    v = vec3(r(1), r(2), r(3))
  end subroutine from_array
  subroutine to_array(r, v)
    real(wp), intent(out) :: r(3)
    type(vec3), intent(in) :: v
    r = (/ v%x, v%y, v%z /)
  end subroutine to_array
  function centre_of_mass(b) result(c)
    type(body), intent(in) :: b(:)
    type(vec3) :: c
    integer :: i
    c = origin
    do i = 1, size(b)
      c = c + b(i)%mass * b(i)%pos
    end do
    c = c / sum(b%mass)
  end function centre_of_mass
  real(wp) function kinetic(b)
    type(body), intent(in) :: b(:)
    kinetic = 0.5_wp * sum(b%mass * (b%vel .dot. b%vel))
  end function kinetic
end module vectors3
