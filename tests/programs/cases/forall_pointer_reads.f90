program forall_pointer_swaps
  implicit none
  type cell
    integer, pointer :: p
  end type
  type row
    real, pointer :: v(:)
  end type
  type(cell) :: x(3)
  type(row) :: r(4)
  integer, target :: t(3) = (/ 10, 20, 30 /)
  real, target :: a(6) = (/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /)
  integer :: i, n
  forall (i = 1:3) x(i)%p => t(i)
  ! Each target reads a pointer the statement associates.
  forall (i = 1:3) x(i)%p => x(4 - i)%p
  print '(3i4)', (x(i)%p, i = 1, 3)
  forall (i = 1:3) x(i)%p => x(mod(i, 3) + 1)%p
  print '(3i4)', (x(i)%p, i = 1, 3)
  ! Array pointers, a masked construct, sections of targets.
  forall (i = 1:4) r(i)%v => a(i:i + 2)
  forall (i = 1:4, i /= 2) r(i)%v => r(5 - i)%v(2:3)
  do i = 1, 4
    print '(i2, a, 3f5.1)', size(r(i)%v), ':', r(i)%v
  end do
  ! An empty range; targets that are the next index value's pointers.
  n = 0
  forall (i = 1:n) x(i)%p => x(4 - i)%p
  print '(3i4)', (x(i)%p, i = 1, 3)
  forall (i = 1:2) r(i)%v => r(i + 1)%v
  print '(2i3)', size(r(1)%v), size(r(2)%v)
end program
