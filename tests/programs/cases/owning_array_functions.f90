! Array functions of a type with allocatable components: each result
! element owns copies of its own of the components.
module owning_fn_types
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type item
  type holder
    type(item), allocatable :: parts(:)
    character(len=3) :: tag
  end type holder
contains
  subroutine show(label, a)
    character(len=*), intent(in) :: label
    type(item), intent(in) :: a(:)
    integer :: k
    write (*, '(a8)', advance='no') label
    do k = 1, size(a)
      if (allocated(a(k)%v)) then
        write (*, '(i5,i3,i6)', advance='no') a(k)%n, size(a(k)%v), sum(a(k)%v)
      else
        write (*, '(i5,a9)', advance='no') a(k)%n, '    none'
      end if
    end do
    write (*, '()')
  end subroutine show
  subroutine shifted(a, b)
    type(item), intent(in) :: a(:)
    type(item), intent(out) :: b(:)
    b = cshift(a, -1)
  end subroutine shifted
end module owning_fn_types

program owning_array_functions
  use owning_fn_types
  implicit none
  type(item) :: ys(4), zs(4), x(4), m2(2, 2), s2(2, 3)
  type(holder) :: h(3), g(3)
  logical :: m(4)
  integer :: i
  do i = 1, 4
    ys(i)%n = i
    allocate (ys(i)%v(i))
    ys(i)%v = 10 * i
    zs(i)%n = 100 + i
    allocate (zs(i)%v(1))
    zs(i)%v = 100 + i
  end do
  m = (/ .true., .false., .true., .false. /)
  x = merge(ys, zs, m)
  call show('merge', x)
  x = merge(ys, zs(2), .not. m)
  call show('merge s', x)
  x = cshift(ys, 1)
  call show('cshift', x)
  x = eoshift(ys, 2, zs(4))
  call show('eoshift', x)
  x = zs
  x(2:3) = pack(ys, m)
  call show('pack', x)
  x = pack(ys, m, zs)
  call show('pack v', x)
  x = unpack(ys(1:2), m, zs)
  call show('unpack', x)
  m2 = reshape(ys, (/ 2, 2 /))
  x = reshape(m2, (/ 4 /))
  call show('reshape', x)
  m2 = transpose(m2)
  x = reshape(m2, (/ 4 /))
  call show('transp', x)
  s2 = spread(ys(2:3), 2, 3)
  call show('spread', s2(2, :))
  ! The results own their storage: the sources change, they do not.
  x = cshift(ys, 1)
  ys(2)%v = -1
  call show('kept', x)
  ys(2)%v = 20
  ! A source overwritten by its own rearranged elements.
  ys = cshift(ys, -1)
  call show('self', ys)
  ys = merge(ys(4:1:-1), ys, m)
  call show('self m', ys)
  x = eoshift(zs, -1, ys(1))
  call show('boundary', x)
  call shifted(zs, x)
  call show('dummy', x)
  ! Structures whose allocatable component holds structures owning storage.
  do i = 1, 3
    allocate (h(i)%parts(i))
    h(i)%parts = ys(1:i)
    write (h(i)%tag, '(a,i2)') 'h', i
  end do
  g = cshift(h, 1)
  h(1)%parts(1)%v = 0
  do i = 1, 3
    write (*, '(a4,i3,i6)') g(i)%tag, size(g(i)%parts), sum(g(i)%parts(size(g(i)%parts))%v)
  end do
end program owning_array_functions
