! Subscript checks (-Hs) of POINTER and ALLOCATABLE arrays of derived type:
! an element of a POINTER array read whole, a component of its element, an
! element's POINTER component, an ALLOCATABLE array's element and a section
! of a POINTER component, each out of range, are reported against the
! array descriptor's bounds. A function subscript is called once.
module pointer_derived_arrays_m
  implicit none
  type cell
    integer :: v(3)
    integer :: w
    integer, pointer :: ptr(:)
  end type cell
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module pointer_derived_arrays_m

program checks_pointer_derived_arrays
  use pointer_derived_arrays_m
  implicit none
  type(cell), target :: big(4)
  type(cell), pointer :: pa(:)
  type(cell), allocatable :: aa(:)
  type(cell) :: one
  integer, target :: store(5)
  integer :: i, j, k
  store = (/ 1, 2, 3, 4, 5 /)
  do i = 1, 4
    big(i)%v = 100 * i + (/ 1, 2, 3 /)
    big(i)%w = 100 * i + 4
    big(i)%ptr => store(i:i+1)
  end do
  pa => big(1:3)
  allocate(aa(2))
  aa = big(1:2)
  i = 4
  j = 3
  one = pa(i)
  print *, one%w
  print *, pa(2)%ptr(j)
  k = aa(j)%w
  print *, pa(f(2))%v(i)
  print *, big(1)%ptr(1:j)
  print *, calls
end program checks_pointer_derived_arrays
