! Implied-DO items reading ALLOCATABLE and POINTER components of the element
! the DO variable selects: each iteration reads its own element's component.
module parts
  implicit none
  type :: holder
    integer, allocatable :: v(:)
  end type
  type :: pointed
    real, pointer :: p(:)
  end type
  type :: outer
    type(holder) :: c
    integer :: tag
  end type
end module

program constructor_component_items
  use parts
  implicit none
  type(holder) :: b(3)
  type(pointed) :: q(3)
  type(outer), allocatable :: w(:)
  integer :: i, j, n
  integer, allocatable :: r(:)
  real, target :: t1(2), t2(4), t3(1)
  n = 3
  allocate(b(1)%v(2), b(2)%v(1), b(3)%v(3))
  b(1)%v = (/ 10, 11 /)
  b(2)%v = (/ 20 /)
  b(3)%v = (/ 30, 31, 32 /)
  ! The DO variable's own value before the constructor is not the one used.
  i = 2
  print '(3i4)', (/ (b(i)%v(1), i = 1, n) /)
  print '(3i4)', (/ (size(b(i)%v), i = 1, n) /)
  print '(6i4)', (/ (b(i)%v, i = 1, n) /)
  print '(3i4)', (/ (sum(b(i)%v), i = 1, n) /)
  print '(6i4)', (/ (b(i)%v * i, i = n, 1, -1) /)
  print '(3i4)', (/ (b(i)%v(size(b(i)%v)), i = 1, 3) /)
  print '(6i4)', (/ ((b(i)%v(j) + j, j = 1, size(b(i)%v)), i = 1, n) /)
  allocate(r(6))
  r = (/ (b(i)%v, i = 1, n) /)
  print '(6i4)', r
  print '(i4)', size((/ (b(i)%v, i = 2, n) /))

  t1 = (/ 1.5, 2.5 /)
  t2 = (/ 3.0, 4.0, 5.0, 6.0 /)
  t3 = (/ 7.0 /)
  q(1)%p => t1
  q(2)%p => t2
  q(3)%p => t3
  print '(3f5.1)', (/ (q(i)%p(1), i = 1, n) /)
  print '(3i4)', (/ (size(q(i)%p), i = 1, n) /)
  print '(7f5.1)', (/ (q(i)%p, i = 1, n) /)
  print '(3f5.1)', (/ (sum(q(i)%p), i = 1, n) /)
  print '(3f5.1)', (/ (maxval(q(i)%p(1:size(q(i)%p):2)), i = 1, n) /)

  allocate(w(3))
  do i = 1, 3
    allocate(w(i)%c%v(4 - i))
    w(i)%c%v = (/ (100 * i + j, j = 1, 4 - i) /)
    w(i)%tag = i
  end do
  j = 1
  print '(3i4)', (/ (w(i)%c%v(1), i = 1, 3) /)
  print '(6i4)', (/ ((w(i)%c%v(j), j = 1, size(w(i)%c%v)), i = 1, 3) /)
  print '(6i4)', (/ (w(i)%c%v, i = 1, 3) /)
  print '(3i4)', (/ (size(w(i)%c%v) + w(i)%tag, i = 1, 3) /)
  print '(6i4)', (/ (w(4 - i)%c%v(1:i), i = 1, 3) /)
end program
