! Subscript checks (-Hs) of component chains that start at or pass through
! a POINTER or ALLOCATABLE part: an ordinary component of a POINTER
! structure, a POINTER and an ALLOCATABLE component, a POINTER component of
! an array element and a POINTER component reached through a POINTER
! structure, each out of range, are reported against the bounds the part
! has at run time and the run goes on. A function subscript is called once.
module pointer_chain_parts_m
  implicit none
  type cell
    integer :: v(3)
    integer :: w
    integer, pointer :: ptr(:)
    integer, allocatable :: al(:)
  end type cell
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module pointer_chain_parts_m

program checks_pointer_chain_parts
  use pointer_chain_parts_m
  implicit none
  type(cell), target :: r, big(4)
  type(cell), pointer :: p
  integer, target :: store(5)
  integer :: i, j, k
  store = (/ 1, 2, 3, 4, 5 /)
  r%v = (/ 11, 12, 13 /)
  r%w = 14
  r%ptr => store(1:3)
  allocate(r%al(2))
  r%al = (/ 21, 22 /)
  do i = 1, 4
    big(i)%ptr => store(i:i+1)
  end do
  p => r
  i = 4
  j = 3
  print *, p%v(i)
  print *, r%ptr(f(i))
  print *, r%al(j - 1)
  k = r%al(j)
  print *, big(j)%ptr(j)
  print *, p%ptr(i)
  print *, calls
end program checks_pointer_chain_parts
