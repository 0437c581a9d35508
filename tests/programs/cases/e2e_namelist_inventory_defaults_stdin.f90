module stock_items
  implicit none
  type item
    character(len=12) :: name = 'unnamed'
    integer :: qty = 0
    real :: price = 1.0
    logical :: taxed = .true.
    integer :: bins(3) = -1
  end type
contains
  real function value_of(it)
    type(item), intent(in) :: it
    value_of = it%qty * it%price
    if (it%taxed) value_of = value_of * 1.2
  end function
end module

program inventory
  use stock_items
  implicit none
  integer, parameter :: maxn = 6
  type(item) :: stock(maxn)
  character(len=20) :: store = 'main'
  integer :: nitems = 0, i, ios, rc
  real :: total
  real :: discounts(4) = 0.0
  namelist /shop/ store, nitems, stock, discounts
  read(*, nml=shop, iostat=ios)
  write(*,'(a,i0,a,a)') 'first read iostat=', ios, ' store=', trim(store)
  call report()
  ! a second group instance overrides a few members only
  read(*, nml=shop, iostat=ios)
  write(*,'(a,i0)') 'second read iostat=', ios
  call report()
  ! third read hits end of file
  read(*, nml=shop, iostat=ios)
  write(*,'(a,l2)') 'end of file seen:', ios < 0
  write(*, nml=shop)
contains
  subroutine report()
    total = 0.0
    write(*,'(a4,1x,a12,a6,a9,a3,a12)') 'no', 'name', 'qty', 'price', 'tx', 'bins'
    do i = 1, nitems
      write(*,'(i4,1x,a12,i6,f9.2,l3,3i4)') i, stock(i)%name, stock(i)%qty, &
           stock(i)%price, stock(i)%taxed, stock(i)%bins
      total = total + value_of(stock(i)) * (1.0 - discounts(min(i,4)))
    end do
    rc = count(stock(1:nitems)%bins(1) < 0)
    write(*,'(a,f10.2,a,i0)') 'total value', total, ' unbinned ', rc
  end subroutine
end program
