! Array constructor items inside implied DOs that are sections whose
! subscripts call a function: each call is made once per iteration.
module cls_calls
  implicit none
  integer :: calls = 0
  type box
    integer, allocatable :: p(:)
    integer :: n = 0
  end type
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function
  integer function total(v)
    integer, intent(in) :: v(:)
    total = sum(v)
  end function
end module

program constructor_loop_section_calls
  use cls_calls
  implicit none
  type t
    integer :: v(5)
    character(len=2) :: c(4)
  end type
  type(t) :: w
  integer :: x(5) = (/ 1, 2, 3, 4, 5 /)
  integer :: i, j, n
  integer, allocatable :: a(:)
  complex :: z(3) = (/ (1.0, 2.0), (3.0, 4.0), (5.0, 6.0) /)
  real(8) :: r(4) = (/ 0.5d0, 1.5d0, 2.5d0, 3.5d0 /)
  character(len=3) :: s(4) = (/ 'abc', 'def', 'ghi', 'jkl' /)
  type(box) :: bs(4), bz(6)
  w%v = (/ 6, 7, 8, 9, 10 /)
  w%c = (/ 'ab', 'cd', 'ef', 'gh' /)
  n = 3
  ! triangle 1, 1 2, 1 2 3: 6 elements, 3 calls
  print '(6i3,i4)', (/ (x(1:f(i)), i = 1, n) /), calls
  calls = 0
  print '(9i3,i4)', (/ (x(f(i):i+1), 0, i = 1, n) /), calls
  calls = 0
  print '(6a,i4)', (/ (w%c(1:f(i)), i = 1, n) /), calls
  calls = 0
  print '(6f5.1,i4)', (/ (z(f(i):i), i = 1, n) /), calls
  calls = 0
  print '(3f6.2,i4)', (/ (r(f(i):f(i)+1:2), i = 1, 3) /), calls
  calls = 0
  print '(3a4,i4)', (/ (s(f(i):2)(1:2), i = 1, n) /), calls
  calls = 0
  ! nested implied DO: calls = 2 * 3
  print '(12i3,i4)', (/ ((w%v(j:f(j)+1), j = 1, 3), i = 1, 2) /), calls
  calls = 0
  allocate(a(6))
  a = (/ (x(i:f(i)+i-1), i = 1, n) /)
  print '(6i3,i4)', a, calls
  calls = 0
  print '(2i4)', total((/ (x(1:f(i)), i = 1, n) /)), calls
  calls = 0
  ! elements owning storage: copies of their own, at the top level too
  do i = 1, 4
    bs(i)%n = i
    allocate(bs(i)%p(i))
    bs(i)%p = i
  end do
  calls = 0
  bz = (/ (bs(1:f(i)), i = 1, 3) /)
  bs(1)%p = 9
  print '(6i3,3i3,i4)', bz%n, bz(1)%p, bz(2)%p, calls
  calls = 0
  bz(1:3) = (/ bs(2:f(4)) /)
  print '(3i3,2i4)', bz(1:3)%n, size(bz(3)%p), calls
  calls = 0
  ! an implied DO without iterations calls nothing
  print '(2i4)', size((/ (x(1:f(i)), i = 1, 0) /)), calls
end program
