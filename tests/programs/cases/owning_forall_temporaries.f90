! FORALL assignments of a type with allocatable components whose sides
! overlap: every right side is kept with storage of its own first, then
! each target's storage is replaced by its kept value's.
module owning_forall_types
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type item
  type holder
    type(item) :: one
    type(item), allocatable :: parts(:)
  end type holder
contains
  pure function made(k) result(r)
    integer, intent(in) :: k
    type(item) :: r
    r%n = k
    allocate (r%v(k))
    r%v = k
  end function made
  subroutine show(label, a)
    character(len=*), intent(in) :: label
    type(item), intent(in) :: a(:)
    integer :: k
    write (*, '(a8)', advance='no') label
    do k = 1, size(a)
      if (allocated(a(k)%v)) then
        write (*, '(i4,i3,i5)', advance='no') a(k)%n, size(a(k)%v), sum(a(k)%v)
      else
        write (*, '(i4,a8)', advance='no') a(k)%n, '   none'
      end if
    end do
    write (*, '()')
  end subroutine show
end module owning_forall_types

program owning_forall_temporaries
  use owning_forall_types
  implicit none
  type(item) :: x(5), y(5), g(2, 3)
  type(holder) :: h(3)
  integer :: i, j
  do i = 1, 5
    x(i)%n = i
    allocate (x(i)%v(i))
    x(i)%v = 10 * i
  end do
  y = x
  forall (i = 1:4) x(i + 1) = x(i)
  call show('up', x)
  x = y
  forall (i = 1:4) x(i) = x(i + 1)
  call show('down', x)
  x = y
  forall (i = 1:5) x(i) = x(6 - i)
  x(1)%v = 0
  call show('reverse', x)
  x = y
  deallocate (x(3)%v)
  forall (i = 2:5, x(i - 1)%n < 4) x(i) = x(i - 1)
  call show('masked', x)
  x = y
  forall (i = 1:5, mod(i, 2) == 1) x(i) = x(min(i + 1, 5))
  call show('odd', x)
  forall (i = 1:4) x(i) = made(x(i + 1)%n + 1)
  call show('made', x)
  forall (i = 1:4) x(i + 1) = item(x(i)%n * 2, (/ x(i)%v, 7 /))
  call show('built', x)
  do j = 1, 3
    do i = 1, 2
      g(i, j) = made(i + 2 * j)
    end do
  end do
  forall (i = 1:2, j = 1:3) g(i, j) = g(3 - i, 4 - j)
  call show('g row 1', g(1, :))
  call show('g row 2', g(2, :))
  do i = 1, 3
    h(i)%one = made(i)
    allocate (h(i)%parts(i))
    h(i)%parts = y(1:i)
  end do
  forall (i = 1:3) h(i) = h(4 - i)
  forall (i = 1:2) h(i)%one = h(i + 1)%one
  h(3)%parts(1)%v = 0
  do i = 1, 3
    write (*, '(3i4,2i6)') i, h(i)%one%n, size(h(i)%parts), sum(h(i)%parts(1)%v), sum(h(i)%parts(size(h(i)%parts))%v)
  end do
end program owning_forall_temporaries
