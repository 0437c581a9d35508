module inv_orders
  use inv_items
  implicit none
  type order
    integer :: id
    character(len=12) :: sku
    integer :: qty
    character(len=8) :: status
  end type order
  interface sort_by
    module procedure sort_orders_qty
  end interface
contains
  subroutine process(o, revenue)
    type(order), intent(inout) :: o
    real(8), intent(inout) :: revenue
    integer :: k
    type(item) :: it
    k = find_item(o%sku)
    if (k == 0) then
      o%status = 'unknown'
      return
    end if
    it = item_at(k)
    select case (o%qty)
    case (:0)
      o%status = 'invalid'
    case default
      if (o%qty > it%qty) then
        o%status = 'backlog'
      else
        call restock(k, -o%qty)
        revenue = revenue + o%qty * it%price
        o%status = 'shipped'
      end if
    end select
  end subroutine process

  recursive subroutine sort_orders_qty(os)
    type(order), intent(inout) :: os(:)
    type(order) :: pivot, t
    integer :: i, last
    if (size(os) < 2) return
    pivot = os(1)
    last = 1
    do i = 2, size(os)
      if (os(i)%qty > pivot%qty .or. (os(i)%qty == pivot%qty .and. os(i)%id < pivot%id)) then
        last = last + 1
        t = os(last); os(last) = os(i); os(i) = t
      end if
    end do
    t = os(1); os(1) = os(last); os(last) = t
    call sort_orders_qty(os(1:last-1))
    call sort_orders_qty(os(last+1:))
  end subroutine sort_orders_qty
end module inv_orders
