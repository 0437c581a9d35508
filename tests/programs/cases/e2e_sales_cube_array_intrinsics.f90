module sales_cube
  implicit none
  integer, parameter :: nreg = 4, nprod = 5, nmon = 6
  character(len=6), parameter :: regions(nreg) = (/ 'north ', 'south ', 'east  ', 'west  ' /)
  character(len=7), parameter :: products(nprod) = (/ 'widget ', 'gadget ', 'doohick', 'gizmo  ', &
                                                      'thing  ' /)
  type cell
    integer :: units
    real :: price
  end type cell
contains
  pure function revenue(c) result(r)
    type(cell), intent(in) :: c(:,:,:)
    real :: r(size(c,1), size(c,2), size(c,3))
    r = c%units * c%price
  end function revenue

  function labels(n, stem) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: stem
    character(len=len(stem)+2) :: r(n)
    integer :: i
    do i = 1, n
      write(r(i), '(a,i2.2)') stem, i
    end do
  end function labels

  function triangle(n) result(v)
    integer, intent(in) :: n
    integer :: v(n*(n+1)/2)
    integer :: i, j
    v = (/ ((i*10 + j, j = 1, i), i = 1, n) /)
  end function triangle
end module sales_cube

program cube_analysis
  use sales_cube
  implicit none
  type(cell) :: c(nreg, nprod, nmon)
  real :: rev(nreg, nprod, nmon), by_rp(nreg, nprod), by_m(nmon), share(nreg)
  integer :: i, j, k, loc3(3), loc2(2)
  integer :: units2(nreg, nprod)
  logical :: grew(nreg, nprod)
  character(len=6) :: mon(nmon)
  integer, allocatable :: pk(:), tri(:)
  integer :: grid(3,4), filled(3,4)
  character(len=3) :: tags(2,3)
  integer :: bytes(4)
  real :: rs(2,3)

  do k = 1, nmon
    do j = 1, nprod
      do i = 1, nreg
        c(i,j,k)%units = mod(17*i + 11*j + 5*k + i*j*k, 40) + 5
        c(i,j,k)%price = 2.5 * j + 0.25 * i
      end do
    end do
  end do
  rev = revenue(c)
  mon = labels(nmon, 'm-')

  write(*,'(a,f12.2)') 'total revenue:', sum(rev)
  by_rp = sum(rev, dim=3)
  write(*,'(8x,5a9)') products
  do i = 1, nreg
    write(*,'(a8,5f9.1)') regions(i), by_rp(i,:)
  end do
  by_m = sum(sum(rev, dim=1), dim=1)
  write(*,'(6(a6,":",f8.1,1x))') (mon(k), by_m(k), k = 1, nmon)
  loc3 = maxloc(rev)
  write(*,'(a,3i3,a,a,1x,a,1x,a)') 'best cell', loc3, ' = ', trim(regions(loc3(1))), &
       trim(products(loc3(2))), mon(loc3(3))
  loc3 = minloc(c%units, mask=c%price > 10.0)
  write(*,'(a,3i3,i4)') 'fewest units among dear:', loc3, c(loc3(1),loc3(2),loc3(3))%units
  write(*,'(a,5i3)') 'best month per product (region 2):', maxloc(rev(2,:,:), dim=2)
  write(*,'(a,4i3)') 'best product per region (month 6):', maxloc(rev(:,:,6), dim=2)
  units2 = sum(c%units, dim=3)
  write(*,'(a,4i6)') 'units per region:', sum(units2, dim=2)
  write(*,'(a,5i6)') 'max units per product:', maxval(maxval(c%units, dim=3), dim=1)
  write(*,'(a,5i6)') 'product of small counts:', product(mod(c(1,:,1:3)%units, 4) + 1, dim=2)
  grew = c(:,:,nmon)%units > c(:,:,1)%units
  write(*,'(a,i3,a,4i2,a,5l2)') 'grew:', count(grew), ' per region', count(grew, dim=2), &
       ' all regions', all(grew, dim=1)
  write(*,'(a,5l2)') 'any product above 40 units:', &
       any(any(c%units > 40 .eqv. spread(spread(spread(.true., 1, nreg), 2, nprod), 3, nmon) .or. .false., dim=3), dim=1)
  share = sum(by_rp, dim=2) / sum(by_rp) * 100.0
  write(*,'(a,4f7.2,a,f7.2)') 'share %:', share, ' sum', sum(share)
  write(*,'(a,4f9.2)') 'mean price by region:', sum(sum(c%price, dim=3), dim=2) / (nprod*nmon)

  allocate(pk(count(units2 > 130)), tri(10))
  pk = pack(reshape((/ (i, i = 1, nreg*nprod) /), (/ nreg, nprod /)), units2 > 130)
  write(*,'(a,i0,a,20i3)') 'packed ', size(pk), ':', pk
  tri = triangle(4)
  write(*,'(a,10i4)') 'triangle:', tri
  write(*,'(a,10i4)') 'reversed odd:', tri(size(tri):1:-2)

  grid = reshape((/ 1, 2, 3, 4, 5 /), (/ 3, 4 /), pad = (/ 0, -1 /), order = (/ 2, 1 /))
  do i = 1, 3
    write(*,'(a,4i4)') 'grid', grid(i,:)
  end do
  filled = unpack((/ 91, 92, 93, 94, 95, 96 /), grid > 2 .or. grid < 0, grid)
  write(*,'(a,12i4)') 'unpacked', filled
  tags = spread((/ 'ab ', 'cd ', 'ef ' /), 1, 2)
  write(*,'(a,6(1x,a))') 'tags', tags
  write(*,'(a,6(1x,a))') 'eoshift', eoshift(tags, 1, boundary = (/ '** ', '## ', '$$ ' /), dim = 1)
  bytes = transfer('ABCDEFGHIJKLMNOP', bytes)
  write(*,'(a,4z9)') 'transfer', bytes
  write(*,'(2a)') 'back: ', transfer(bytes(2:3), 'xxxxxxxx')
  rs = reshape((/ 1.5, -2.0, 0.0, 4.25, -0.5, 3.0 /), shape(rs))
  write(*,'(a,6f6.2)') 'cshift dim2', cshift(rs, shift = (/ 1, -1 /), dim = 2)
  write(*,'(a,2f7.2,a,3f7.2)') 'maxval dims', maxval(rs, dim = 2), ' |', minval(rs, dim = 1)
  write(*,'(a,f7.2,a,i0)') 'dot', dot_product(rs(1,:), rs(2,:)), ' size ', size(rs(:, 2:3))
  write(*,'(a,2f8.2)') 'matmul', matmul(rs, (/ 1.0, 2.0, 3.0 /))
end program cube_analysis
