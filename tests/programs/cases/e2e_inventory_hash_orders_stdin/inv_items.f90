module inv_items
  implicit none
  private
  public :: item, table_size, item_table, hash_key, find_item, add_item, nitems, item_at, restock
  integer, parameter :: table_size = 31
  type item
    character(len=12) :: sku = ''
    character(len=24) :: title = ''
    integer :: qty = 0
    real(8) :: price = 0
    integer, allocatable :: history(:)
  end type item
  type bucket
    integer, allocatable :: slots(:)
  end type bucket
  type(item), allocatable, save :: items(:)
  type(bucket), save :: buckets(0:table_size-1)
  integer, save :: nitems = 0
contains
  pure integer function hash_key(key)
    character(len=*), intent(in) :: key
    integer :: i, h
    h = 5381
    do i = 1, len_trim(key)
      h = ieor(iand(ishft(h, 5), 134217727) + h, ichar(key(i:i)))
    end do
    hash_key = modulo(h, table_size)
  end function hash_key

  subroutine item_table(n)
    integer, intent(in) :: n
    allocate(items(n))
  end subroutine item_table

  integer function find_item(sku)
    character(len=*), intent(in) :: sku
    integer :: h, k
    find_item = 0
    h = hash_key(sku)
    if (.not. allocated(buckets(h)%slots)) return
    do k = 1, size(buckets(h)%slots)
      if (items(buckets(h)%slots(k))%sku == sku) then
        find_item = buckets(h)%slots(k)
        return
      end if
    end do
  end function find_item

  subroutine add_item(sku, title, qty, price)
    character(len=*), intent(in) :: sku, title
    integer, intent(in) :: qty
    real(8), intent(in) :: price
    integer :: h, m
    integer, allocatable :: tmp(:)
    type(item), allocatable :: bigger(:)
    if (find_item(sku) /= 0) return
    if (nitems == size(items)) then
      allocate(bigger(2 * size(items)))
      bigger(1:nitems) = items(1:nitems)
      deallocate(items)
      allocate(items(size(bigger)))
      items = bigger
    end if
    nitems = nitems + 1
    items(nitems)%sku = sku
    items(nitems)%title = title
    items(nitems)%qty = qty
    items(nitems)%price = price
    allocate(items(nitems)%history(1))
    items(nitems)%history(1) = qty
    h = hash_key(sku)
    if (allocated(buckets(h)%slots)) then
      m = size(buckets(h)%slots)
      allocate(tmp(m + 1))
      tmp(1:m) = buckets(h)%slots
      tmp(m + 1) = nitems
      deallocate(buckets(h)%slots)
      allocate(buckets(h)%slots(m + 1))
      buckets(h)%slots = tmp
    else
      allocate(buckets(h)%slots(1))
      buckets(h)%slots(1) = nitems
    end if
  end subroutine add_item

  function item_at(i) result(it)
    integer, intent(in) :: i
    type(item) :: it
    it = items(i)
  end function item_at

  subroutine restock(i, delta)
    integer, intent(in) :: i, delta
    integer, allocatable :: h(:)
    integer :: m
    items(i)%qty = items(i)%qty + delta
    m = size(items(i)%history)
    allocate(h(m + 1))
    h(1:m) = items(i)%history
    h(m + 1) = items(i)%qty
    deallocate(items(i)%history)
    allocate(items(i)%history(m + 1))
    items(i)%history = h
  end subroutine restock
end module inv_items
