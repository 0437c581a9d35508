module quantities
  implicit none
  private
  integer, parameter, public :: wp = selected_real_kind(12)
  ! exponents of metre, kilogram, second
  type, public :: qty
    real(wp) :: v = 0.0_wp
    integer :: d(3) = 0
  end type qty
  type(qty), parameter, public :: metre = qty(1.0_wp, (/1,0,0/)), kilogram = qty(1.0_wp, (/0,1,0/)), &
       second = qty(1.0_wp, (/0,0,1/)), one = qty(1.0_wp, (/0,0,0/))
  integer, public :: mismatches = 0
  public :: operator(+), operator(-), operator(*), operator(/), operator(**), operator(==), operator(<)
  public :: operator(.per.), assignment(=), unit_name, magnitude, qsqrt
  interface operator(+)
    module procedure add
  end interface
  interface operator(-)
    module procedure sub, neg
  end interface
  interface operator(*)
    module procedure mul, scale_l, scale_r
  end interface
  interface operator(/)
    module procedure div
  end interface
  interface operator(.per.)
    module procedure div
  end interface
  interface operator(**)
    module procedure power
  end interface
  interface operator(==)
    module procedure same
  end interface
  interface operator(<)
    module procedure less
  end interface
  interface assignment(=)
    module procedure from_real
  end interface
contains
  elemental function add(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    c = a
    if (any(a%d /= b%d)) then
      c%v = -huge(1.0_wp)
      return
    end if
    c%v = a%v + b%v
  end function add
  elemental function sub(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    c = a + neg(b)
  end function sub
  elemental function neg(a) result(c)
    type(qty), intent(in) :: a
    type(qty) :: c
    c = qty(-a%v, a%d)
  end function neg
  elemental function mul(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    c%v = a%v * b%v
    c%d = a%d + b%d
  end function mul
  elemental function scale_l(s, a) result(c)
    real(wp), intent(in) :: s
    type(qty), intent(in) :: a
    type(qty) :: c
    c = qty(s * a%v, a%d)
  end function scale_l
  elemental function scale_r(a, s) result(c)
    type(qty), intent(in) :: a
    real(wp), intent(in) :: s
    type(qty) :: c
    c = scale_l(s, a)
  end function scale_r
  elemental function div(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    c%v = a%v / b%v
    c%d = a%d - b%d
  end function div
  elemental function power(a, n) result(c)
    type(qty), intent(in) :: a
    integer, intent(in) :: n
    type(qty) :: c
    c%v = a%v ** n
    c%d = a%d * n
  end function power
  elemental function qsqrt(a) result(c)
    type(qty), intent(in) :: a
    type(qty) :: c
    c%v = sqrt(a%v)
    c%d = a%d / 2
  end function qsqrt
  elemental logical function same(a, b)
    type(qty), intent(in) :: a, b
    same = all(a%d == b%d) .and. abs(a%v - b%v) <= 1.0e-9_wp * max(abs(a%v), abs(b%v))
  end function same
  elemental logical function less(a, b)
    type(qty), intent(in) :: a, b
    less = all(a%d == b%d) .and. a%v < b%v
  end function less
  elemental subroutine from_real(q, r)
    type(qty), intent(out) :: q
    real(wp), intent(in) :: r
    q%v = r
    q%d = 0
  end subroutine from_real
  elemental real(wp) function magnitude(q)
    type(qty), intent(in) :: q
    magnitude = q%v
  end function magnitude
  function unit_name(q) result(s)
    type(qty), intent(in) :: q
    character(len=24) :: s
    character(len=2), parameter :: sym(3) = (/ 'm ', 'kg', 's ' /)
    integer :: i, p
    s = ''
    p = 1
    do i = 1, 3
      select case (q%d(i))
      case (0)
      case (1)
        s(p:) = trim(sym(i)) // ' '
        p = len_trim(s) + 2
      case default
        write(s(p:), '(a,"^",i0)') trim(sym(i)), q%d(i)
        p = len_trim(s) + 2
      end select
    end do
    if (s == '') s = '1'
  end function unit_name
end module quantities
