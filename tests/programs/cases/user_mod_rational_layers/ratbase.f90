module um_ratbase
  implicit none
  private
  type, public :: rational
     integer :: n = 0, d = 1
  end type rational
  public :: make, operator(+), operator(-), operator(*), operator(/)
  public :: operator(<), operator(==), operator(.inv.), assignment(=)
  public :: to_real, rstr
  interface operator(+)
     module procedure radd, raddi
  end interface
  interface operator(-)
     module procedure rsub
  end interface
  interface operator(*)
     module procedure rmul
  end interface
  interface operator(/)
     module procedure rdiv
  end interface
  interface operator(<)
     module procedure rlt
  end interface
  interface operator(==)
     module procedure req
  end interface
  interface operator(.inv.)
     module procedure rinv
  end interface
  interface assignment(=)
     module procedure from_int
  end interface
  interface to_real
     module procedure to_r4, to_r8
  end interface
contains
  integer function gcd(a, b)
    integer, intent(in) :: a, b
    integer :: x, y, t
    x = abs(a); y = abs(b)
    do while (y /= 0)
       t = mod(x, y); x = y; y = t
    end do
    gcd = max(x, 1)
  end function gcd
  function make(n, d) result(r)
    integer, intent(in) :: n, d
    type(rational) :: r
    integer :: g
    g = gcd(n, d)
    r%n = sign(1, d) * n / g
    r%d = abs(d) / g
  end function make
  function radd(a, b) result(r)
    type(rational), intent(in) :: a, b
    type(rational) :: r
    r = make(a%n*b%d + b%n*a%d, a%d*b%d)
  end function radd
  function raddi(a, k) result(r)
    type(rational), intent(in) :: a
    integer, intent(in) :: k
    type(rational) :: r
    r = make(a%n + k*a%d, a%d)
  end function raddi
  function rsub(a, b) result(r)
    type(rational), intent(in) :: a, b
    type(rational) :: r
    r = make(a%n*b%d - b%n*a%d, a%d*b%d)
  end function rsub
  function rmul(a, b) result(r)
    type(rational), intent(in) :: a, b
    type(rational) :: r
    r = make(a%n*b%n, a%d*b%d)
  end function rmul
  function rdiv(a, b) result(r)
    type(rational), intent(in) :: a, b
    type(rational) :: r
    r = make(a%n*b%d, a%d*b%n)
  end function rdiv
  function rinv(a) result(r)
    type(rational), intent(in) :: a
    type(rational) :: r
    r = make(a%d, a%n)
  end function rinv
  logical function rlt(a, b)
    type(rational), intent(in) :: a, b
    rlt = a%n*b%d < b%n*a%d
  end function rlt
  logical function req(a, b)
    type(rational), intent(in) :: a, b
    req = a%n == b%n .and. a%d == b%d
  end function req
  subroutine from_int(r, k)
    type(rational), intent(out) :: r
    integer, intent(in) :: k
    r%n = k; r%d = 1
  end subroutine from_int
  real function to_r4(a, mold)
    type(rational), intent(in) :: a
    real, intent(in) :: mold
    to_r4 = real(a%n) / real(a%d) + 0*mold
  end function to_r4
  double precision function to_r8(a, mold)
    type(rational), intent(in) :: a
    double precision, intent(in) :: mold
    to_r8 = dble(a%n) / dble(a%d) + 0*mold
  end function to_r8
  function rstr(a) result(s)
    type(rational), intent(in) :: a
    character(len=12) :: s
    if (a%d == 1) then
       write (s, '(i0)') a%n
    else
       write (s, '(i0,"/",i0)') a%n, a%d
    end if
  end function rstr
end module um_ratbase
