module herd
  implicit none
  type series
    character(len=8) :: label
    real, allocatable :: v(:)
    integer, allocatable :: tag(:,:)
  end type series
  type bundle
    type(series), allocatable :: s(:)
    integer :: n = 0
  end type bundle
contains
  function make_series(label, n, base) result(r)
    character(len=*), intent(in) :: label
    integer, intent(in) :: n
    real, intent(in) :: base
    type(series) :: r
    integer :: i
    r%label = label
    allocate(r%v(n), r%tag(2, n))
    r%v = (/ (base + i, i = 1, n) /)
    r%tag(1, :) = (/ (i, i = 1, n) /)
    r%tag(2, :) = n - r%tag(1, :)
  end function make_series
  subroutine push(b, s)
    type(bundle), intent(inout) :: b
    type(series), intent(in) :: s
    type(series), allocatable :: tmp(:)
    if (.not. allocated(b%s)) allocate(b%s(0))
    allocate(tmp(b%n + 1))
    tmp(1:b%n) = b%s(1:b%n)
    tmp(b%n + 1) = s
    deallocate(b%s)
    allocate(b%s(b%n + 1))
    b%s = tmp
    b%n = b%n + 1
  end subroutine push
  subroutine reset(s)
    type(series), intent(out) :: s
    s%label = 'reset'
  end subroutine reset
  real function total(b)
    type(bundle), intent(in) :: b
    integer :: i
    total = 0
    do i = 1, b%n
      if (allocated(b%s(i)%v)) total = total + sum(b%s(i)%v)
    end do
  end function total
  subroutine show(b, title)
    type(bundle), intent(in) :: b
    character(len=*), intent(in) :: title
    integer :: i
    write (*, '(a,a,i2)') title, ' n=', b%n
    do i = 1, b%n
      if (allocated(b%s(i)%v)) then
        write (*, '(2x,a8,i3,f8.2,i4)') b%s(i)%label, size(b%s(i)%v), sum(b%s(i)%v), sum(b%s(i)%tag(2,:))
      else
        write (*, '(2x,a8,a)') b%s(i)%label, ' (empty)'
      end if
    end do
  end subroutine show
end module herd

program bundles
  use herd
  implicit none
  type(bundle) :: a, b
  type(series) :: one, arr(3)
  integer :: i
  call push(a, make_series('alpha', 3, 0.5))
  call push(a, make_series('beta', 5, 10.0))
  call push(a, make_series('gamma', 1, -2.0))
  call show(a, 'a')
  b = a
  b%s(2)%v = b%s(2)%v * 2
  b%s(1)%label = 'alpha2'
  deallocate(b%s(3)%v)
  call show(a, 'a after b changed')
  call show(b, 'b')
  write (*, '(a,2f9.2)') 'totals', total(a), total(b)
  one = a%s(2)
  call reset(one)
  write (*, '(a,a,2l2)') 'one ', trim(one%label), allocated(one%v), allocated(one%tag)
  arr = (/ make_series('x', 2, 1.0), make_series('y', 4, 2.0), make_series('z', 0, 0.0) /)
  write (*, '(a,3i3)') 'sizes', (size(arr(i)%v), i = 1, 3)
  arr(1:2) = arr(2:3)
  write (*, '(a,3i3)') 'sizes after shift', (size(arr(i)%v), i = 1, 3)
  write (*, '(a,3a8)') 'labels', arr%label
  where (arr%label == 'z') arr%label = 'zed'
  write (*, '(a,3a8)') 'labels', arr%label
  a = b
  call show(a, 'a = b')
  a%s = a%s(a%n:1:-1)
  call show(a, 'reversed')
  write (*, '(a,i3,l2)') 'tag', a%s(1)%tag(1, size(a%s(1)%tag, 2)), allocated(a%s(2)%tag)
end program bundles
