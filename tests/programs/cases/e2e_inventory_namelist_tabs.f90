module inventory
  implicit none
  private
  public :: item, load_items, report, nitems, items, price_of, restock
  type item
     character(len=10) :: code
     character(len=20) :: desc
     integer :: qty
     real :: price
  end type item
  integer, parameter :: maxn = 20
  type(item), save :: items(maxn)
  integer, save :: nitems = 0
  interface price_of
     module procedure price_by_code, price_by_index
  end interface
contains
  subroutine load_items(unit)
    integer, intent(in) :: unit
    character(len=80) :: line
    integer :: ios, p1, p2
    nitems = 0
    do
       read (unit, '(a)', iostat=ios) line
       if (ios /= 0) exit
       line = adjustl(line)
       if (line(1:1) == '!' .or. len_trim(line) == 0) cycle
       p1 = index(line, ';')
       p2 = index(line, ';', back=.true.)
       if (p1 == 0 .or. p1 == p2) then
          write (*, '(3a)') 'skipped: "', trim(line), '"'
          cycle
       end if
       nitems = nitems + 1
       items(nitems)%code = line(1:p1-1)
       items(nitems)%desc = line(p1+1:p2-1)
       read (line(p2+1:), *, iostat=ios) items(nitems)%qty, items(nitems)%price
       if (ios /= 0) then
          write (*, '(3a)') 'bad numbers: "', trim(line(p2+1:)), '"'
          nitems = nitems - 1
       end if
    end do
  end subroutine load_items

  real function price_by_code(code)
    character(len=*), intent(in) :: code
    integer :: i
    price_by_code = -1.0
    do i = 1, nitems
       if (items(i)%code == code) price_by_code = items(i)%price
    end do
  end function price_by_code

  real function price_by_index(i)
    integer, intent(in) :: i
    price_by_index = items(i)%price
  end function price_by_index

  subroutine restock(threshold, amount, n)
    integer, intent(in) :: threshold
    integer, intent(in), optional :: amount
    integer, intent(out) :: n
    integer :: add
    add = 10
    if (present(amount)) add = amount
    n = count(items(1:nitems)%qty < threshold)
    where (items(1:nitems)%qty < threshold) items(1:nitems)%qty = items(1:nitems)%qty + add
  end subroutine restock

  subroutine report(title)
    character(len=*), intent(in) :: title
    integer :: i
    real :: total
    character(len=40) :: bar
    write (*, '(a)') repeat('=', 44)
    write (*, '(a)') adjustr(title(1:min(len(title), 44)) // repeat(' ', max(0, 44 - len(title))))
    total = 0.0
    do i = 1, nitems
       bar = repeat('*', min(40, items(i)%qty / 5))
       write (*, '(a10,1x,a12,i5,f9.2,1x,a)', advance='no') items(i)%code, items(i)%desc, &
            items(i)%qty, items(i)%price, trim(bar)
       write (*, '()')
       total = total + items(i)%qty * items(i)%price
    end do
    write (*, '(a,t30,g12.5)') 'stock value', total
    write (*, '(a,t30,es12.4)') 'mean price', sum(items(1:nitems)%price) / max(1, nitems)
    write (*, '(a,tr2,i0,tl4,a)') 'codes:', nitems, '#'
  end subroutine report
end module inventory

program inv_main
  use inventory, only: load_items, report, restock, nitems, price_of, stock => items
  implicit none
  integer :: u, n, ios
  character(len=10) :: want
  real :: p
  integer :: counts(3)
  real :: scale
  logical :: verbose
  namelist /opts/ counts, scale, verbose, want
  u = 31
  open (u, status='scratch', action='readwrite')
  write (u, '(a)') '! code;desc;qty price'
  write (u, '(a)') 'A100;bolts;120 0.05'
  write (u, '(a)') '  B200;nuts, hex;  7  0.03'
  write (u, '(a)') 'C300;washers;3,1.25'
  write (u, '(a)') 'broken line without separators'
  write (u, '(a)') 'D400;hinges;x 2.50'
  write (u, '(a)') ''
  write (u, '(a)') 'E500;brackets;45 3.999'
  rewind (u)
  call load_items(u)
  close (u)
  call report('initial stock')
  call restock(10, n=n)
  print '(a,i0)', 'restocked ', n
  call restock(50, 25, n)
  print '(a,i0)', 'restocked ', n
  call report('after restock')
  print '(a,f6.2,f6.2,f6.2)', 'prices ', price_of('C300'), price_of(2), price_of('ZZZ')
  print '(a,i0,a)', 'largest qty: ', maxval(stock(1:nitems)%qty), ' ' // stock(maxloc(stock(1:nitems)%qty, 1))%code
  counts = (/ 1, 2, 3 /); scale = 1.0; verbose = .false.; want = 'none'
  open (u, status='scratch')
  write (u, '(a)') '&opts counts(2) = 20, scale = 2.5e-1 verbose=.true., want=''B200'' /'
  rewind (u)
  read (u, nml=opts, iostat=ios)
  close (u)
  print '(a,i0,3i4,f7.3,l2,1x,a)', 'nml ios=', ios, counts, scale, verbose, trim(want)
  print '(a,f6.2)', 'wanted price ', price_of(trim(want)) * scale
end program inv_main
