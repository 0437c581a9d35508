module um_vecs
  use um_kinds, only: dp, ncalls
  implicit none
  private
  type, public :: vec3
     real(dp) :: x = 0, y = 0, z = 0
  end type vec3
  public :: operator(+), operator(-), operator(*), operator(.dot.), operator(.cross.)
  public :: assignment(=), norm, vstr, operator(==)
  interface operator(+)
     module procedure vadd
  end interface
  interface operator(-)
     module procedure vsub, vneg
  end interface
  interface operator(*)
     module procedure svmul, vsmul, ivmul
  end interface
  interface operator(.dot.)
     module procedure vdot
  end interface
  interface operator(.cross.)
     module procedure vcross
  end interface
  interface operator(==)
     module procedure veq
  end interface
  interface assignment(=)
     module procedure from_array, to_array
  end interface
  interface norm
     module procedure vnorm, anorm, anorm2
  end interface
contains
  elemental function vadd(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%x + b%x; c%y = a%y + b%y; c%z = a%z + b%z
  end function vadd
  elemental function vsub(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%x - b%x; c%y = a%y - b%y; c%z = a%z - b%z
  end function vsub
  elemental function vneg(a) result(c)
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c%x = -a%x; c%y = -a%y; c%z = -a%z
  end function vneg
  elemental function svmul(s, a) result(c)
    real(dp), intent(in) :: s
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c%x = s*a%x; c%y = s*a%y; c%z = s*a%z
  end function svmul
  elemental function vsmul(a, s) result(c)
    type(vec3), intent(in) :: a
    real(dp), intent(in) :: s
    type(vec3) :: c
    c = svmul(s, a)
  end function vsmul
  elemental function ivmul(k, a) result(c)
    integer, intent(in) :: k
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c = svmul(real(k, dp), a)
  end function ivmul
  function vdot(a, b) result(d)
    type(vec3), intent(in) :: a, b
    real(dp) :: d
    d = a%x*b%x + a%y*b%y + a%z*b%z
  end function vdot
  function vcross(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%y*b%z - a%z*b%y
    c%y = a%z*b%x - a%x*b%z
    c%z = a%x*b%y - a%y*b%x
  end function vcross
  logical function veq(a, b)
    type(vec3), intent(in) :: a, b
    veq = a%x == b%x .and. a%y == b%y .and. a%z == b%z
  end function veq
  subroutine from_array(v, a)
    type(vec3), intent(out) :: v
    real(dp), intent(in) :: a(:)
    v%x = a(1); v%y = a(2); v%z = a(3)
  end subroutine from_array
  subroutine to_array(a, v)
    real(dp), intent(out) :: a(:)
    type(vec3), intent(in) :: v
    a = (/ v%x, v%y, v%z /)
  end subroutine to_array
  real(dp) function vnorm(v)
    type(vec3), intent(in) :: v
    ncalls = ncalls + 1
    vnorm = sqrt(v .dot. v)
  end function vnorm
  real(dp) function anorm(a)
    real(dp), intent(in) :: a(:)
    ncalls = ncalls + 1
    anorm = sqrt(sum(a*a))
  end function anorm
  real(dp) function anorm2(a)
    real(dp), intent(in) :: a(:,:)
    ncalls = ncalls + 1
    anorm2 = sqrt(sum(a*a))
  end function anorm2
  function vstr(v) result(s)
    type(vec3), intent(in) :: v
    character(len=32) :: s
    write (s, '("(",f8.3,",",f8.3,",",f8.3,")")') v%x, v%y, v%z
  end function vstr
end module um_vecs
