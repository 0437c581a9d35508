! SIZE, LBOUND, UBOUND and the reductions of array components: POINTER
! and ALLOCATABLE ones through their descriptors (of any bounds and rank),
! plain ones by their declared bounds, in elements of arrays, nested
! structures and dummies.
program component_array_inquiries
  implicit none
  type box
    integer, allocatable :: v(:)
    real, pointer :: p(:)
    integer, allocatable :: m(:, :)
    integer :: fixed(2:4)
  end type box
  type outer
    type(box) :: inner
  end type outer
  type(box) :: b, bs(2)
  type(outer) :: o
  real, target :: t(5)
  integer :: i
  allocate (b%v(4))
  b%v = (/ (i, i = 1, 4) /)
  t = (/ (1.5 * i, i = 1, 5) /)
  b%p => t(2:5)
  allocate (b%m(-1:1, 0:3))
  b%m = 2
  b%fixed = (/ 7, 8, 9 /)
  print *, size(b%v), sum(b%v), size(b%p), sum(b%p), maxval(b%v), minval(b%p)
  print *, size(b%m), size(b%m, 1), size(b%m, 2), sum(b%m), lbound(b%m, 1), ubound(b%m, 2)
  print *, size(b%fixed), sum(b%fixed), lbound(b%fixed, 1), ubound(b%fixed, 1), product(b%fixed)
  allocate (bs(2)%v(0:6))
  bs(2)%v = 3
  print *, size(bs(2)%v), lbound(bs(2)%v, 1), ubound(bs(2)%v, 1), sum(bs(2)%v)
  allocate (o%inner%v(3))
  o%inner%v = (/ 5, 6, 7 /)
  print *, size(o%inner%v), sum(o%inner%v), maxval(o%inner%v)
  call report(b)
contains
  subroutine report(x)
    type(box), intent(in) :: x
    print *, size(x%v), sum(x%v), size(x%m, 2), sum(x%p)
  end subroutine report
end program component_array_inquiries
