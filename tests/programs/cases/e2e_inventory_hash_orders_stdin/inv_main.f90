program inventory
  use inv_items
  use inv_orders
  implicit none
  type(order) :: orders(20)
  integer :: norders, ios, i, k, nship
  character(len=80) :: line
  character(len=12) :: sku
  character(len=24) :: title
  integer :: qty
  real(8) :: price, revenue
  type(item) :: it
  call item_table(2)
  ! stock section: sku, title, qty, price until a line 'end'
  do
    read(*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    if (line == 'end') exit
    read(line, *, iostat=ios) sku, title, qty, price
    if (ios /= 0) then
      write(*, '(a,a)') 'skipped stock line: ', trim(line)
      cycle
    end if
    call add_item(sku, title, qty, price)
  end do
  write(*, '(a,i0)') 'items ', nitems
  norders = 0
  do
    read(*, *, iostat=ios) k, sku, qty
    if (ios /= 0) exit
    norders = norders + 1
    orders(norders) = order(k, sku, qty, 'new')
  end do
  revenue = 0
  do i = 1, norders
    call process(orders(i), revenue)
  end do
  call sort_by(orders(1:norders))
  write(*, '(a)') ' id sku          qty status'
  do i = 1, norders
    write(*, '(i3,1x,a12,i4,1x,a)') orders(i)%id, orders(i)%sku, orders(i)%qty, trim(orders(i)%status)
  end do
  nship = count(orders(1:norders)%status == 'shipped')
  write(*, '(a,i0,a,f10.2)') 'shipped ', nship, ' revenue ', revenue
  do i = 1, nitems
    it = item_at(i)
    write(*, '(a12,1x,a16,i5,f8.2,1x,i2,a,10i4)') it%sku, it%title, it%qty, it%price, hash_key(it%sku), ':', it%history
  end do
  write(*, '(a,i0,a,i0)') 'lookup missing ', find_item('NOPE'), ' found ', find_item(orders(1)%sku)
end program inventory
