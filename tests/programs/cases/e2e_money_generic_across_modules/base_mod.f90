module base_mod
  implicit none
  private
  public :: describe, money, operator(+), operator(.gt.), assignment(=), zero_money
  type money
     private
     integer :: cents = 0
  end type money
  type(money), parameter :: zero_money = money(0)
  interface describe
     module procedure describe_int, describe_money
  end interface
  interface operator(+)
     module procedure add_money
  end interface
  interface operator(.gt.)
     module procedure gt_money
  end interface
  interface assignment(=)
     module procedure money_from_real, real_from_money
  end interface
contains
  function describe_int(i) result(s)
    integer, intent(in) :: i
    character(len=20) :: s
    write (s, '(a,i0)') 'int ', i
  end function describe_int
  function describe_money(m) result(s)
    type(money), intent(in) :: m
    character(len=20) :: s
    write (s, '(a,i0,a,i2.2)') 'money ', m%cents / 100, '.', mod(m%cents, 100)
  end function describe_money
  elemental function add_money(a, b) result(c)
    type(money), intent(in) :: a, b
    type(money) :: c
    c%cents = a%cents + b%cents
  end function add_money
  elemental logical function gt_money(a, b)
    type(money), intent(in) :: a, b
    gt_money = a%cents > b%cents
  end function gt_money
  elemental subroutine money_from_real(m, r)
    type(money), intent(out) :: m
    real, intent(in) :: r
    m%cents = nint(r * 100)
  end subroutine money_from_real
  elemental subroutine real_from_money(r, m)
    real, intent(out) :: r
    type(money), intent(in) :: m
    r = m%cents / 100.0
  end subroutine real_from_money
end module base_mod
