module acc_mod
  implicit none
  private
  type, public :: account
    private
    character(len=10) :: owner = ''
    real :: balance = 0.0
    integer :: ntx = 0
    real, pointer :: history(:) => null()
  end type account
  public :: open_acct, deposit, withdraw, report, close_acct, operator(<), richest
  interface operator(<)
    module procedure poorer
  end interface
contains
  subroutine open_acct(a, who, amount)
    type(account), intent(out) :: a
    character(len=*), intent(in) :: who
    real, intent(in) :: amount
    a%owner = who
    allocate(a%history(4))
    call deposit(a, amount)
  end subroutine open_acct
  subroutine record(a, amount)
    type(account), intent(inout) :: a
    real, intent(in) :: amount
    real, pointer :: bigger(:)
    if (a%ntx == size(a%history)) then
      allocate(bigger(2 * size(a%history)))
      bigger(1:a%ntx) = a%history
      deallocate(a%history)
      a%history => bigger
    end if
    a%ntx = a%ntx + 1
    a%history(a%ntx) = amount
  end subroutine record
  subroutine deposit(a, amount)
    type(account), intent(inout) :: a
    real, intent(in) :: amount
    a%balance = a%balance + amount
    call record(a, amount)
  end subroutine deposit
  logical function withdraw(a, amount) result(ok)
    type(account), intent(inout) :: a
    real, intent(in) :: amount
    ok = amount <= a%balance
    if (ok) then
      a%balance = a%balance - amount
      call record(a, -amount)
    end if
  end function withdraw
  subroutine report(a)
    type(account), intent(in) :: a
    write(*,'(a10,f9.2,i3,a,8f8.2)') a%owner, a%balance, a%ntx, ' |', a%history(1:a%ntx)
  end subroutine report
  logical function poorer(a, b)
    type(account), intent(in) :: a, b
    poorer = a%balance < b%balance
  end function poorer
  function richest(list) result(p)
    type(account), intent(in), target :: list(:)
    type(account), pointer :: p
    integer :: i
    p => list(1)
    do i = 2, size(list)
      if (p < list(i)) p => list(i)
    end do
  end function richest
  subroutine close_acct(a)
    type(account), intent(inout) :: a
    if (associated(a%history)) deallocate(a%history)
    a%ntx = 0
  end subroutine close_acct
end module acc_mod

program user_ptr_accounts
  use acc_mod
  implicit none
  type(account), target :: bank(3)
  type(account), pointer :: top
  integer :: i
  call open_acct(bank(1), 'ann', 100.0)
  call open_acct(bank(2), 'bob', 50.0)
  call open_acct(bank(3), 'cy', 75.5)
  do i = 1, 6
    call deposit(bank(2), 10.0 * i)
  end do
  write(*,'(a,l2)') 'ann -500', withdraw(bank(1), 500.0)
  write(*,'(a,l2)') 'ann -30', withdraw(bank(1), 30.0)
  write(*,'(a,l2)') 'cy -75.5', withdraw(bank(3), 75.5)
  do i = 1, 3
    call report(bank(i))
  end do
  top => richest(bank)
  call report(top)
  write(*,'(a,l2,l2)') 'cmp', bank(1) < bank(2), bank(2) < bank(3)
  top => richest(bank(1:3:2))
  call report(top)
  do i = 1, 3
    call close_acct(bank(i))
  end do
end program user_ptr_accounts
