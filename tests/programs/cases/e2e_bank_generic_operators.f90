module money_mod
  implicit none
  type money
    integer :: cents
  end type money
  interface operator(+)
    module procedure add_m
  end interface
  interface operator(-)
    module procedure sub_m
  end interface
  interface operator(*)
    module procedure scale_m, scale_mr
  end interface
  interface operator(.gt.)
    module procedure gt_m
  end interface
  interface assignment(=)
    module procedure from_int
  end interface
contains
  elemental function add_m(a, b) result(c)
    type(money), intent(in) :: a, b
    type(money) :: c
    c%cents = a%cents + b%cents
  end function add_m
  function sub_m(a, b) result(c)
    type(money), intent(in) :: a, b
    type(money) :: c
    c%cents = a%cents - b%cents
  end function sub_m
  function scale_m(a, k) result(c)
    type(money), intent(in) :: a
    integer, intent(in) :: k
    type(money) :: c
    c%cents = a%cents * k
  end function scale_m
  function scale_mr(a, r) result(c)
    type(money), intent(in) :: a
    real, intent(in) :: r
    type(money) :: c
    c%cents = nint(a%cents * r)
  end function scale_mr
  logical function gt_m(a, b)
    type(money), intent(in) :: a, b
    gt_m = a%cents > b%cents
  end function gt_m
  subroutine from_int(m, i)
    type(money), intent(out) :: m
    integer, intent(in) :: i
    m%cents = i * 100
  end subroutine from_int
  function fmt(m) result(s)
    type(money), intent(in) :: m
    character(len=12) :: s
    integer :: a
    a = abs(m%cents)
    if (m%cents < 0) then
      write(s, '(a,i0,a,i2.2)') '-', a/100, '.', mod(a,100)
    else
      write(s, '(i0,a,i2.2)') a/100, '.', mod(a,100)
    end if
  end function fmt
end module money_mod

module bank_mod
  use money_mod
  implicit none
  private
  public :: deposit_m, deposit_i
  public :: account, open_acct, deposit, withdraw, report, naccts, accts, total_balance
  type account
    character(len=10) :: owner
    type(money) :: bal
    integer :: ntx = 0
  end type account
  integer, parameter :: maxa = 5
  type(account), save :: accts(maxa)
  integer, save :: naccts = 0
  interface deposit
    module procedure deposit_m, deposit_i
  end interface
contains
  integer function open_acct(name, initial)
    character(len=*), intent(in) :: name
    integer, intent(in) :: initial
    naccts = naccts + 1
    accts(naccts)%owner = name
    accts(naccts)%bal = initial
    open_acct = naccts
  end function open_acct
  subroutine deposit_m(id, m)
    integer, intent(in) :: id
    type(money), intent(in) :: m
    accts(id)%bal = accts(id)%bal + m
    accts(id)%ntx = accts(id)%ntx + 1
  end subroutine deposit_m
  subroutine deposit_i(id, i)
    integer, intent(in) :: id, i
    type(money) :: m
    m = i
    call deposit_m(id, m)
  end subroutine deposit_i
  subroutine withdraw(id, m, ok)
    integer, intent(in) :: id
    type(money), intent(in) :: m
    logical, intent(out) :: ok
    ok = .not. (m > accts(id)%bal)
    if (ok) then
      accts(id)%bal = accts(id)%bal - m
      accts(id)%ntx = accts(id)%ntx + 1
    end if
  end subroutine withdraw
  function total_balance() result(t)
    type(money) :: t
    integer :: i
    t%cents = 0
    do i = 1, naccts
      t = t + accts(i)%bal
    end do
  end function total_balance
  subroutine report()
    integer :: i
    do i = 1, naccts
      write(*,'(i2,1x,a10,1x,a12,i4)') i, accts(i)%owner, adjustr(fmt(accts(i)%bal)), accts(i)%ntx
    end do
  end subroutine report
end module bank_mod

program bank
  use money_mod
  use bank_mod
  implicit none
  integer :: a, b, c, month
  logical :: ok
  type(money) :: fee, v(3), w(3)
  a = open_acct('alice', 100)
  b = open_acct('bob', 20)
  c = open_acct('carol', 0)
  call deposit(a, 50)
  call deposit(b, money(1234))
  fee%cents = 250
  call withdraw(c, fee, ok)
  write(*,'(a,l2)') 'carol withdraw ok', ok
  call withdraw(b, fee * 3, ok)
  write(*,'(a,l2)') 'bob withdraw ok', ok
  do month = 1, 3
    accts(1:naccts)%bal = accts(1:naccts)%bal + money(month)
    call deposit(a, accts(a)%bal * 0.01)
  end do
  call report()
  write(*,'(a,a)') 'total ', fmt(total_balance())
  v = (/ money(1), money(2), money(3) /)
  w = v + v
  write(*,'(3i5)') w%cents
  write(*,'(a,a)') 'neg ', fmt(money(5) - money(1234))
  write(*,'(a,i4)') 'maxloc', maxloc(accts(1:naccts)%bal%cents)
end program bank
