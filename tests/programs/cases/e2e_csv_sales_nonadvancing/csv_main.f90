program sales_report
  use csv_tools
  implicit none
  character(len=80) :: line
  character(len=fl) :: f(maxf), hdr(maxf)
  integer :: nf, nh, ios, sz, nrec, i, j, k
  character(len=fl) :: region(40), item(40)
  real :: amount(40), price
  integer :: qty(40), order(40), tmp
  character(len=7) :: cat
  real :: cat_tot(3)
  character(len=*), parameter :: cats(3) = (/ 'early  ', 'middle ', 'late   ' /)

  ! header, read non-advancing to learn its length
  read(*, '(a)', advance='no', size=sz, eor=10) line
10 continue
  call split_fields(line(1:sz), ';', hdr, nh)
  write(*,'(a,i3,a,i2)') 'header length', sz, ' fields', nh
  write(*,'(a)') joined(hdr(1:nh), ' | ')
  nrec = 0
  do
    read(*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0 .or. line(1:1) == '#') cycle
    call split_fields(trim(line), ';', f, nf)
    if (nf /= nh .or. .not. all(is_number(f(3:4)))) then
      write(*,'(a,a,a)') 'skipped: "', trim(line), '"'
      cycle
    end if
    nrec = nrec + 1
    region(nrec) = f(1)
    item(nrec) = f(2)
    read(f(3), *) qty(nrec)
    read(f(4), *) price
    amount(nrec) = qty(nrec) * price
  end do
  write(*,'(a,i3)') 'records', nrec
  ! insertion sort of indices by region then by amount descending
  order(1:nrec) = (/ (i, i = 1, nrec) /)
  do i = 2, nrec
    tmp = order(i)
    j = i - 1
    do while (j >= 1)
      if (llt(region(order(j)), region(tmp))) exit
      if (region(order(j)) == region(tmp) .and. amount(order(j)) >= amount(tmp)) exit
      order(j+1) = order(j)
      j = j - 1
    end do
    order(j+1) = tmp
  end do
  cat_tot = 0.0
  do k = 1, nrec
    i = order(k)
    cat = category(item(i))
    where (cats == cat) cat_tot = cat_tot + amount(i)
    write(*,'(a8,1x,a10,i5,f10.2,2x,a,1x,a)') upper(region(i)), adjustr(item(i)(1:10)), qty(i), amount(i), &
         cat, repeat('*', nint(amount(i) / 25.0))
  end do
  write(*,'(3(a7,f9.2,:,"; "))') (cats(k), cat_tot(k), k = 1, 3)
  write(*,'(a,f10.2)') 'grand total', sum(amount(1:nrec))
  write(*,'(a,a)') 'largest sale in ', trim(region(maxloc(amount(1:nrec), dim=1)))
  write(*,'(a,i3)') 'last comma in header at', index(joined(hdr(1:nh), ','), ',', back=.true.)
  write(*,'(a,i3)') 'north records', count(region(1:nrec) == 'north')
end program sales_report
