! In-range references through POINTER and ALLOCATABLE parts under -Hs: no
! message, the same output as without the check, and each function
! subscript called once.
module pointer_chains_clean_m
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
end module pointer_chains_clean_m

program checks_pointer_chains_clean
  use pointer_chains_clean_m
  implicit none
  type(cell), target :: r, big(4)
  type(cell), pointer :: p, pa(:)
  type(cell), allocatable :: aa(:)
  integer, target :: store(5)
  integer :: i, j, k
  store = (/ 1, 2, 3, 4, 5 /)
  r%v = (/ 11, 12, 13 /)
  r%w = 14
  r%ptr => store(1:3)
  allocate(r%al(2))
  r%al = (/ 21, 22 /)
  do i = 1, 4
    big(i)%v = 100 * i + (/ 1, 2, 3 /)
    big(i)%w = 100 * i + 4
    big(i)%ptr => store(i:i+1)
  end do
  p => r
  pa => big(1:3)
  allocate(aa(2))
  aa(1) = r
  aa(2) = r
  i = 3
  j = 2
  k = 0
  print *, p%v(i)
  print *, r%ptr(f(i))
  print *, r%al(j - 1), r%al(j)
  print *, pa(i)%w, pa(:)%w, pa(i)%v(1:j)
  print *, pa(2)%ptr(j)
  print *, big(j+1)%ptr(j)
  print *, p%ptr(i), pa(i)%ptr(1:j)
  print *, aa(j)%w, aa(j-1)%ptr(i)
  print *, pa(f(2))%v(i)
  print *, r%ptr(1:i)
  print *, pa(f(1):f(2))%w, p%v(f(1):f(3))
  print *, calls
end program checks_pointer_chains_clean
