program module_chain
  use ledger_mod
  use kinds_consts, only: currency, wp, ik
  implicit none
  type(invoice) :: inv
  type(money) :: total, prices(4), cheap
  integer :: i

  call add_item(inv, 'widget', 4, 2.49_wp)
  call add_item(inv, 'gadget', 1, cents(19999_ik))
  call add_item(inv, 'cable', 3, 0.5_wp)
  call add_item(inv, 'refund', -1, euros(10.0_wp))
  do i = 1, inv%n
    write (*, '(a12,i4," x ",a16," = ",a)') inv%items(i)%what, inv%items(i)%qty, &
         to_text(inv%items(i)%unit), trim(to_text(inv%items(i)%qty * inv%items(i)%unit))
  end do
  total = net(inv) + tax(inv)
  write (*, '(a,a)') 'net   ', to_text(net(inv))
  write (*, '(a,a)') 'tax   ', to_text(tax(inv))
  write (*, '(a,a)') 'total ', to_text(total)
  write (*, '(a,a)') 'disc  ', to_text(total - (total .pct. 15))
  write (*, '(a,a)') 'owed  ', to_text(zero_money - total)
  prices = euros((/ 3.25_wp, 0.99_wp, 12.0_wp, 0.01_wp /))
  prices = prices + (prices .pct. 10)
  cheap = prices(1)
  do i = 2, 4
    if (prices(i) < cheap) cheap = prices(i)
  end do
  write (*, '(4(1x,a))') (trim(to_text(prices(i))), i = 1, 4)
  write (*, '(a,a)') 'cheapest ', to_text(cheap)
  write (*, '(a,4l2)') 'below 5', prices < euros(5.0_wp)
  write (*, '(a,a)') 'currency ', currency
end program module_chain
