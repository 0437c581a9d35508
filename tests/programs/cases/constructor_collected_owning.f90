module bags
  implicit none
  integer :: calls = 0
  type bag
    integer :: id
    integer, allocatable :: v(:)
  end type
contains
  function fill(i) result(r)
    integer, intent(in) :: i
    type(bag), allocatable :: r(:)
    integer :: k
    calls = calls + 1
    allocate(r(i))
    do k = 1, i
      r(k)%id = 10*i + k
      allocate(r(k)%v(k))
      r(k)%v = k + i
    end do
  end function
  function one(i) result(r)
    integer, intent(in) :: i
    type(bag) :: r
    calls = calls + 1
    r%id = i
    allocate(r%v(i))
    r%v = -i
  end function
  subroutine show(b)
    type(bag), intent(in) :: b(:)
    integer :: k
    write (*, '(a, i0, a)', advance='no') 'bags ', size(b), ':'
    do k = 1, size(b)
      write (*, '(1x, i0, a, 5i3)', advance='no') b(k)%id, '/', b(k)%v
    end do
    print *
  end subroutine
end module

program owning_collected
  use bags
  implicit none
  type(bag), allocatable :: x(:)
  type(bag) :: keep(2)
  integer :: i, n
  n = 3
  allocate(x(6))
  x = (/ (fill(i), i = 1, n) /)
  call show(x)
  print '(a, i0)', 'calls ', calls
  call show((/ (fill(i), i = 2, n) /))
  ! Items that are variables: the elements get copies of their storage.
  keep(1) = one(4)
  keep(2) = one(1)
  deallocate(x)
  allocate(x(8))
  x = (/ (keep, fill(i), i = 1, 2), one(2) /)
  call show(x)
  keep(1)%v = 0
  call show(x)
  n = 0
  call show((/ (fill(i), i = 1, n) /))
  call show((/ fill(2) /))
  print '(a, i0)', 'calls ', calls
end program
