! Base layer: kinds, constants and a money type with its operators.
module kinds_consts
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
  integer, parameter :: ik = selected_int_kind(9)
  real(wp), parameter :: tax_rate = 0.2_wp
  character(len=3), parameter :: currency = 'EUR'
end module kinds_consts

module money_mod
  use kinds_consts
  implicit none
  private
  public :: money, operator(+), operator(-), operator(*), operator(<), &
            operator(.pct.), cents, euros, to_text, zero_money
  type money
    private
    integer(ik) :: c = 0
  end type money
  type(money), parameter :: zero_money = money(0)
  interface operator(+)
    module procedure madd
  end interface
  interface operator(-)
    module procedure msub
  end interface
  interface operator(*)
    module procedure mscale, iscale
  end interface
  interface operator(<)
    module procedure mlt
  end interface
  interface operator(.pct.)
    module procedure percent
  end interface
contains
  elemental function cents(n) result(m)
    integer(ik), intent(in) :: n
    type(money) :: m
    m%c = n
  end function cents
  elemental function euros(x) result(m)
    real(wp), intent(in) :: x
    type(money) :: m
    m%c = nint(x * 100.0_wp, ik)
  end function euros
  elemental function madd(a, b) result(m)
    type(money), intent(in) :: a, b
    type(money) :: m
    m%c = a%c + b%c
  end function madd
  elemental function msub(a, b) result(m)
    type(money), intent(in) :: a, b
    type(money) :: m
    m%c = a%c - b%c
  end function msub
  elemental function mscale(a, f) result(m)
    type(money), intent(in) :: a
    real(wp), intent(in) :: f
    type(money) :: m
    m%c = nint(a%c * f, ik)
  end function mscale
  elemental function iscale(k, a) result(m)
    integer, intent(in) :: k
    type(money), intent(in) :: a
    type(money) :: m
    m%c = k * a%c
  end function iscale
  elemental logical function mlt(a, b)
    type(money), intent(in) :: a, b
    mlt = a%c < b%c
  end function mlt
  elemental function percent(a, p) result(m)
    type(money), intent(in) :: a
    integer, intent(in) :: p
    type(money) :: m
    m%c = (a%c * p + 50) / 100
  end function percent
  function to_text(m) result(s)
    type(money), intent(in) :: m
    character(len=16) :: s
    integer(ik) :: a
    a = abs(m%c)
    write (s, '(i0,".",i2.2,1x,a)') a / 100, mod(a, 100_ik), currency
    if (m%c < 0) s = '-' // s
  end function to_text
end module money_mod
