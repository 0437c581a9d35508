! Structure constructors of types with allocatable components inside array
! statements: an allocatable component of elements owning storage takes
! copies of its own of the value's elements, and a scalar component of
! such a type takes a copy of its value.
module owning_ctor_types
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type
  type outer
    type(item), allocatable :: parts(:)
    integer :: k
  end type
  type box
    type(item) :: one
    integer :: k
  end type
contains
  subroutine show(label, a)
    character(len=*), intent(in) :: label
    type(outer), intent(in) :: a(:)
    integer :: i, j
    write (*, '(a8)', advance='no') label
    do i = 1, size(a)
      if (.not. allocated(a(i)%parts)) then
        write (*, '(i3,a)', advance='no') a(i)%k, ' -'
        cycle
      end if
      write (*, '(i3,a,i2,a)', advance='no') a(i)%k, ' [', size(a(i)%parts), ':'
      do j = 1, size(a(i)%parts)
        write (*, '(i3,i4)', advance='no') a(i)%parts(j)%n, sum(a(i)%parts(j)%v)
      end do
      write (*, '(a)', advance='no') ']'
    end do
    write (*, '()')
  end subroutine
  pure function pair(k) result(r)
    integer, intent(in) :: k
    type(item) :: r(2)
    r(1)%n = k; allocate (r(1)%v(1)); r(1)%v = k
    r(2)%n = -k; allocate (r(2)%v(2)); r(2)%v = -k
  end function
end module owning_ctor_types
program owning_array_constructors
  use owning_ctor_types
  implicit none
  type(item) :: y(3)
  type(outer) :: xs(4)
  type(box) :: bs(3)
  logical :: m(4)
  integer :: i
  do i = 1, 3
    y(i)%n = i; allocate (y(i)%v(i)); y(i)%v = 10 * i
  end do
  m = (/ .true., .false., .false., .true. /)
  xs = outer(y(3:1:-1), 1)
  y(3)%v = 0
  call show('whole', xs)
  xs(2:3) = outer(y(1:2), 2)
  call show('section', xs)
  where (m) xs = outer(pair(4), 3)
  call show('where', xs)
  forall (i = 1:4, .not. m(i)) xs(i) = outer(y(1:i - 1), 10 + i)
  call show('forall', xs)
  xs = (/ (outer(y(1:i), 20 + i), i = 0, 3) /)
  call show('implied', xs)
  xs(1:2) = outer((/ item(7, (/ 7 /)), item(8, (/ 8, 8 /)) /), 5)
  call show('nested', xs)
  forall (i = 1:3) xs(i) = outer(xs(i + 1)%parts, xs(i + 1)%k)
  call show('shifted', xs)
  y(3)%v = 30
  bs = box(y(2), 4)
  y(2)%v = 0
  print '(3(2i4,i5))', (bs(i)%k, bs(i)%one%n, sum(bs(i)%one%v), i = 1, 3)
  forall (i = 1:3) bs(i) = box(y(4 - i), i)
  print '(3(2i4,i5))', (bs(i)%k, bs(i)%one%n, sum(bs(i)%one%v), i = 1, 3)
  where (bs%k /= 2) bs = box(item(5, (/ 5, 5 /)), 0)
  print '(3(2i4,i5))', (bs(i)%k, bs(i)%one%n, sum(bs(i)%one%v), i = 1, 3)
  forall (i = 1:2) bs(i) = box(bs(i + 1)%one, bs(i)%k + 1)
  print '(3(2i4,i5))', (bs(i)%k, bs(i)%one%n, sum(bs(i)%one%v), i = 1, 3)
end program owning_array_constructors
