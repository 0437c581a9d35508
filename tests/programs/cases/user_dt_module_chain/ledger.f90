! Middle layer: an invoice built on the money type, passing on the
! operators it uses, with a renamed import.
module ledger_mod
  use kinds_consts, only: wp, rate => tax_rate
  use money_mod
  implicit none
  type line_item
    character(len=12) :: what
    integer :: qty
    type(money) :: unit
  end type line_item
  type invoice
    type(line_item) :: items(8)
    integer :: n = 0
  end type invoice
  interface add_item
    module procedure add_money, add_euros
  end interface
contains
  subroutine add_money(inv, what, qty, unit)
    type(invoice), intent(inout) :: inv
    character(len=*), intent(in) :: what
    integer, intent(in) :: qty
    type(money), intent(in) :: unit
    inv%n = inv%n + 1
    inv%items(inv%n) = line_item(what, qty, unit)
  end subroutine add_money
  subroutine add_euros(inv, what, qty, unit)
    type(invoice), intent(inout) :: inv
    character(len=*), intent(in) :: what
    integer, intent(in) :: qty
    real(wp), intent(in) :: unit
    call add_money(inv, what, qty, euros(unit))
  end subroutine add_euros
  function net(inv) result(m)
    type(invoice), intent(in) :: inv
    type(money) :: m
    integer :: i
    m = zero_money
    do i = 1, inv%n
      m = m + inv%items(i)%qty * inv%items(i)%unit
    end do
  end function net
  function tax(inv) result(m)
    type(invoice), intent(in) :: inv
    type(money) :: m
    m = net(inv) * rate
  end function tax
end module ledger_mod
