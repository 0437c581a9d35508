module ext_mod
  use base_mod, only: describe, money, operator(+), assignment(=), zero_money
  implicit none
  private
  public :: describe, account, money, operator(+), assignment(=), total, zero_money
  type account
     character(len=8) :: owner
     type(money) :: bal
  end type account
  interface describe
     module procedure describe_account, describe_real
  end interface
contains
  function describe_account(a) result(s)
    type(account), intent(in) :: a
    character(len=20) :: s
    s = trim(a%owner) // ': ' // describe(a%bal)
  end function describe_account
  function describe_real(x) result(s)
    real, intent(in) :: x
    character(len=20) :: s
    write (s, '(a,f0.3)') 'real ', x
  end function describe_real
  function total(as) result(m)
    type(account), intent(in) :: as(:)
    type(money) :: m
    integer :: i
    m = zero_money
    do i = 1, size(as)
       m = m + as(i)%bal
    end do
  end function total
end module ext_mod
