! A 3-vector type with its operators: + - (binary and unary), * by a
! scalar on either side, .x. (cross), .dot., == and /=, and assignment
! from a REAL array and to one.
module vec3_mod
  implicit none
  private
  type, public :: vec3
    real(8) :: c(3) = 0d0
  end type vec3
  public :: operator(+), operator(-), operator(*), operator(.x.), &
            operator(.dot.), operator(==), operator(/=), assignment(=), &
            vlen, vshow
  interface operator(+)
    module procedure vadd
  end interface
  interface operator(-)
    module procedure vsub, vneg
  end interface
  interface operator(*)
    module procedure smul, muls
  end interface
  interface operator(.x.)
    module procedure cross
  end interface
  interface operator(.dot.)
    module procedure dot
  end interface
  interface operator(==)
    module procedure veq
  end interface
  interface operator(/=)
    module procedure vne
  end interface
  interface assignment(=)
    module procedure from_array, to_array
  end interface
contains
  elemental function vadd(a, b) result(r)
    type(vec3), intent(in) :: a, b
    type(vec3) :: r
    r%c = a%c + b%c
  end function vadd
  elemental function vsub(a, b) result(r)
    type(vec3), intent(in) :: a, b
    type(vec3) :: r
    r%c = a%c - b%c
  end function vsub
  elemental function vneg(a) result(r)
    type(vec3), intent(in) :: a
    type(vec3) :: r
    r%c = -a%c
  end function vneg
  elemental function smul(s, a) result(r)
    real(8), intent(in) :: s
    type(vec3), intent(in) :: a
    type(vec3) :: r
    r%c = s * a%c
  end function smul
  elemental function muls(a, s) result(r)
    type(vec3), intent(in) :: a
    real(8), intent(in) :: s
    type(vec3) :: r
    r%c = s * a%c
  end function muls
  pure function cross(a, b) result(r)
    type(vec3), intent(in) :: a, b
    type(vec3) :: r
    r%c(1) = a%c(2) * b%c(3) - a%c(3) * b%c(2)
    r%c(2) = a%c(3) * b%c(1) - a%c(1) * b%c(3)
    r%c(3) = a%c(1) * b%c(2) - a%c(2) * b%c(1)
  end function cross
  pure real(8) function dot(a, b)
    type(vec3), intent(in) :: a, b
    dot = sum(a%c * b%c)
  end function dot
  elemental logical function veq(a, b)
    type(vec3), intent(in) :: a, b
    veq = all(abs(a%c - b%c) < 1d-12)
  end function veq
  elemental logical function vne(a, b)
    type(vec3), intent(in) :: a, b
    vne = .not. veq(a, b)
  end function vne
  subroutine from_array(v, a)
    type(vec3), intent(out) :: v
    real(8), intent(in) :: a(3)
    v%c = a
  end subroutine from_array
  subroutine to_array(a, v)
    real(8), intent(out) :: a(3)
    type(vec3), intent(in) :: v
    a = v%c
  end subroutine to_array
  pure real(8) function vlen(a)
    type(vec3), intent(in) :: a
    vlen = sqrt(dot(a, a))
  end function vlen
  subroutine vshow(tag, v)
    character(len=*), intent(in) :: tag
    type(vec3), intent(in) :: v
    write (*, '(a10,"(",3f9.3,")")') tag, v%c
  end subroutine vshow
end module vec3_mod
