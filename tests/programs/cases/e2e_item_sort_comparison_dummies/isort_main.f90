program inventory
  use items_mod
  use sorting
  implicit none
  type(item), allocatable :: stock(:)
  integer, allocatable :: order(:)
  integer :: n, i
  n = 9
  allocate(stock(n), order(n))
  stock(1) = item('widget', 'tools', 40, 2.50)
  stock(2) = item('bolt', 'hw', 500, 0.05)
  stock(3) = item('hammer', 'tools', 12, 15.75)
  stock(4) = item('nut', 'hw', 500, 0.04)
  stock(5) = item('glue', 'supply', 30, 3.20)
  stock(6) = item('saw', 'tools', 5, 22.00)
  stock(7) = item('tape', 'supply', 30, 1.10)
  stock(8) = item('anchor', 'hw', 75, 0.60)
  stock(9) = item('drill', 'tools', 3, 89.99)
  call report('by name', by_name)
  call report('by price descending', by_price_desc)
  call report('by category then quantity', by_cat_then_qty)
  call report('by stock value', by_value)
  write(*,'(A,F10.2)') 'total value', sum(.value. stock)
  write(*,'(A,F10.2)') 'tools value', sum(.value. stock, mask=stock%category == 'tools')
  write(*,'(A,A)') 'most valuable ', stock(maxloc(.value. stock, dim=1))%name
  call sort_in_place(stock, by_cat_then_qty)
  write(*,'(9(A,1X))') (trim(stock(i)%name), i = 1, n)
  call sort_in_place(stock(2:8), by_name)
  write(*,'(9(A,1X))') (trim(stock(i)%name), i = 1, n)
  where (stock%qty < 10) stock%qty = stock%qty + 100
  write(*,'(9I5)') stock%qty
  write(*,'(A,I0)') 'low stock count ', count(stock%qty < 40)
contains
  subroutine report(title, cmp)
    character(len=*), intent(in) :: title
    interface
       logical function cmp(x, y)
         use items_mod, only: item
         type(item), intent(in) :: x, y
       end function cmp
    end interface
    integer :: k
    call sort_items(stock, cmp, order)
    write(*,'(A)') '-- ' // title
    do k = 1, n
       write(*,'(I2,1X,A12,1X,A6,I5,F8.2,F10.2)') order(k), stock(order(k)), .value. stock(order(k))
    end do
  end subroutine report
end program inventory
