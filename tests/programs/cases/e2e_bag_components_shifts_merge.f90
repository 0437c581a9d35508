module bag_mod
  implicit none
  type bag
    character(len=4) :: name
    integer, allocatable :: items(:)
  end type bag
contains
  function mk(name, n) result(b)
    character(len=*), intent(in) :: name
    integer, intent(in) :: n
    type(bag) :: b
    integer :: i
    b%name = name
    allocate(b%items(n))
    b%items = (/ (i * 10 + n, i = 1, n) /)
  end function mk
  subroutine show(tag, bs)
    character(len=*), intent(in) :: tag
    type(bag), intent(in) :: bs(:)
    integer :: i
    write(*, '(a)', advance='no') tag // ':'
    do i = 1, size(bs)
      if (allocated(bs(i)%items)) then
        write(*, '(1x,a,"(",i0,")=",i0)', advance='no') trim(bs(i)%name), size(bs(i)%items), sum(bs(i)%items)
      else
        write(*, '(1x,a,"(-)")', advance='no') trim(bs(i)%name)
      end if
    end do
    write(*, *)
  end subroutine show
end module bag_mod
program bags
  use bag_mod
  implicit none
  type(bag) :: a(4), b(4), c(2), one
  type(bag), allocatable :: d(:)
  integer :: i
  a = (/ mk('p', 1), mk('q', 2), mk('r', 3), mk('s', 0) /)
  call show('a', a)
  a = cshift(a, 1)
  call show('shifted', a)
  a(2:4) = a(1:3)
  call show('overlap', a)
  a(1)%items(1) = -100
  call show('indep', a)
  b = a(4:1:-1)
  b(1)%items = 0
  call show('b', b)
  call show('a', a)
  c = pack(a, (/ (size(a(i)%items) == 2, i = 1, 4) /))
  call show('c', c)
  allocate(d(3))
  d = (/ c, mk('z', 4) /)
  call show('d', d)
  one = d(3)
  deallocate(d(3)%items)
  call show('one', (/ one /))
  call show('d', d)
  b = eoshift(b, -1, boundary=mk('bd', 5))
  call show('eo', b)
  where ((/ (allocated(b(i)%items), i = 1, 4) /)) b = mk('w', 2)
  call show('where', b)
  b(1:2) = (/ b(2), b(1) /)
  b(1)%name = 'x1'
  call show('swap', b)
  call show('spread', spread(one, 1, 2))
  call show('merge', merge(a(1:2), b(3:4), (/ .true., .false. /)))
end program bags
