module items_mod
  implicit none
  type item
     character(len=12) :: name
     character(len=6) :: category
     integer :: qty
     real :: price
  end type item
  interface operator(.value.)
     module procedure item_value
  end interface
contains
  elemental real function item_value(it)
    type(item), intent(in) :: it
    item_value = it%qty * it%price
  end function item_value

  logical function by_name(a, b)
    type(item), intent(in) :: a, b
    by_name = a%name < b%name
  end function by_name
  logical function by_price_desc(a, b)
    type(item), intent(in) :: a, b
    by_price_desc = a%price > b%price
  end function by_price_desc
  logical function by_cat_then_qty(a, b)
    type(item), intent(in) :: a, b
    if (a%category /= b%category) then
       by_cat_then_qty = llt(a%category, b%category)
    else
       by_cat_then_qty = a%qty < b%qty
    end if
  end function by_cat_then_qty
  logical function by_value(a, b)
    type(item), intent(in) :: a, b
    by_value = .value. a < .value. b
  end function by_value
end module items_mod

module sorting
  use items_mod, only: item
  implicit none
contains
  ! stable merge sort of an index vector
  subroutine sort_items(a, before, idx)
    type(item), intent(in) :: a(:)
    interface
       logical function before(x, y)
         use items_mod, only: item
         type(item), intent(in) :: x, y
       end function before
    end interface
    integer, intent(out) :: idx(:)
    integer :: tmp(size(a)), i
    idx = (/ (i, i = 1, size(a)) /)
    call msort(1, size(a))
  contains
    recursive subroutine msort(lo, hi)
      integer, intent(in) :: lo, hi
      integer :: mid, i, j, k
      if (hi <= lo) return
      mid = (lo + hi) / 2
      call msort(lo, mid)
      call msort(mid + 1, hi)
      i = lo; j = mid + 1; k = lo
      do while (i <= mid .and. j <= hi)
         if (before(a(idx(j)), a(idx(i)))) then
            tmp(k) = idx(j); j = j + 1
         else
            tmp(k) = idx(i); i = i + 1
         end if
         k = k + 1
      end do
      do while (i <= mid)
         tmp(k) = idx(i); i = i + 1; k = k + 1
      end do
      do while (j <= hi)
         tmp(k) = idx(j); j = j + 1; k = k + 1
      end do
      idx(lo:hi) = tmp(lo:hi)
    end subroutine msort
  end subroutine sort_items

  subroutine sort_in_place(a, before)
    type(item), intent(inout) :: a(:)
    logical, external :: before
    integer :: idx(size(a))
    call sort_items(a, before, idx)
    a = a(idx)
  end subroutine sort_in_place
end module sorting
