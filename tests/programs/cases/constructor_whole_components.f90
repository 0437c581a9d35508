! Array constructor items that are array components of structures: whole,
! sections of run-time bounds, nested, POINTER and ALLOCATABLE, of numeric,
! CHARACTER and derived types, in the statements that take array values.
module cwc_types
  implicit none
  type pt
    integer :: x
    real :: y
  end type
  type inner
    real :: v(2)
  end type
  type box
    integer :: v(4)
    real :: r(3)
    character(len=3) :: c(2)
    type(pt) :: q(2)
    type(inner) :: s
    integer, pointer :: p(:)
    integer, allocatable :: a(:)
  end type
  type bag
    integer, allocatable :: k(:)
  end type
  type shelf
    type(bag) :: b(2)
  end type
contains
  subroutine show(x)
    integer, intent(in) :: x(:)
    print '(a,i3,a,10i4)', 'n=', size(x), ':', x
  end subroutine
  subroutine show_fixed(x, n)
    integer, intent(in) :: n
    integer, intent(in) :: x(n)
    print '(10i4)', x
  end subroutine
end module

program constructor_whole_components
  use cwc_types
  implicit none
  type(box) :: w, u(3)
  type(shelf) :: sh
  type(pt) :: pts(3)
  integer, target :: t(3)
  integer :: a(7), n, m, i
  real :: rr(5)
  character(len=3) :: cc(3)
  type(bag) :: bs(2)
  n = 3
  m = 2
  w%v = (/ 1, 2, 3, 4 /)
  w%r = (/ 1.5, 2.5, 3.5 /)
  w%c = (/ 'abc', 'de ' /)
  w%q = (/ pt(1, 0.5), pt(2, 1.5) /)
  w%s%v = (/ 7.25, 8.75 /)
  t = (/ 40, 50, 60 /)
  w%p => t
  allocate(w%a(2))
  w%a = (/ -1, -2 /)

  ! Assignments.
  a = 0
  a(1:4) = (/ w%v /)
  print '(7i4)', a
  a = (/ 0, w%v, 9, 8 /)
  print '(7i4)', a
  a(1:n-1) = (/ w%v(2:n) /)
  print '(7i4)', a
  a(1:5) = (/ w%p, w%a /)
  print '(7i4)', a
  rr = (/ w%s%v, w%r /)
  print '(5f6.2)', rr
  cc = (/ w%c, 'xyz' /)
  print '(3(a3,1x))', cc
  pts = (/ w%q, pt(3, 2.5) /)
  print '(3(i3,f5.1))', pts
  a(1:6) = (/ w%v(m:), w%p(m:n), w%a(m:m) /)
  print '(7i4)', a(1:6)

  ! Actual arguments, I/O lists and array intrinsics.
  call show((/ w%v /))
  call show((/ w%v(n:1:-1), w%p /))
  call show_fixed((/ w%a, w%p /), 5)
  print '(8i4)', (/ w%v, w%p, 0 /)
  print '(i6)', sum((/ w%v, 1 /))
  print '(i6)', maxval((/ w%p(1:m), w%a /))
  print '(f8.2)', sum((/ w%s%v /))
  print '(i4)', size((/ w%v(1:n), w%p /))
  print '(l2)', any((/ w%v /) > 3)

  ! Implied DOs over structures' components, sections of run-time bounds.
  do i = 1, 3
    u(i)%v = (/ 10*i, 10*i+1, 10*i+2, 10*i+3 /)
    u(i)%s%v = (/ real(i), -real(i) /)
  end do
  print '(9i4)', (/ (u(i)%v(1:n), i = 1, 3) /)
  print '(6i4)', (/ (u(i)%v(i:n), i = 1, 3) /)
  print '(6f6.1)', (/ (u(i)%s%v, i = 1, 3) /)

  ! WHERE and FORALL.
  a = 0
  where ((/ w%v, 0, 0, 0 /) > 2) a = (/ w%v, w%p /)
  print '(7i4)', a
  a(1:4) = 5
  where (a(1:4) > 4) a(1:4) = (/ w%v /) * 2
  print '(7i4)', a
  forall (i = 1:4) a(i) = sum((/ w%v(1:i), 100 /))
  print '(7i4)', a
  forall (i = 1:2) a(2*i-1:2*i) = (/ w%v(i), w%p(i) /)
  print '(7i4)', a
  ! Components of derived types that own storage.
  allocate(sh%b(1)%k(2), sh%b(2)%k(1))
  sh%b(1)%k = (/ 5, 6 /)
  sh%b(2)%k = (/ 7 /)
  bs = (/ sh%b /)
  sh%b(1)%k = 0
  print '(3i4)', bs(1)%k, bs(2)%k
  print '(i4)', size((/ sh%b(m:m) /))
  ! Empty sections.
  m = 0
  print '(i4)', size((/ w%v(1:m), w%p(2:m) /))
end program
