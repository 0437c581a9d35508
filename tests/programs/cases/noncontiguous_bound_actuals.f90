! Lengths and bounds of function results that read elements of a dummy
! array, computed by the caller from actuals that are not contiguous:
! vector-subscripted and strided sections and whole assumed-shape arrays
! passed to assumed-shape, fixed-shape and adjustable dummies (derived-type
! elements among them), and assumed-shape dummies whose lower bound is
! another dummy (k(n:): elements are read at that bound; gfortran reads
! them at 1 in the caller, so its lengths and sizes there differ: worked
! out by hand here).
program noncontiguous_bound_actuals
  implicit none
  type pt
    integer :: a
    real :: b
  end type pt
  type box
    type(pt) :: p(2)
  end type box
  integer :: v(8) = (/ 4, 2, 3, 6, 1, 5, 7, 8 /)
  integer :: ix(3) = (/ 4, 2, 1 /)
  integer :: n = 2, m = 3
  type(pt) :: x(6)
  type(box) :: z(3)
  integer :: i
  do i = 1, 6
    x(i) = pt(i, i * 0.5)
  end do
  z(1)%p = x(1:2)
  z(2)%p = x(3:4)
  z(3)%p = x(5:6)
  ! Assumed shape, vector subscripts.
  print '(3a,i3)', '[', f(v(ix)), ']', len(f(v(ix)))
  print '(i3,1x,8i3)', size(h(v(ix))), h(v(ix))
  ! Fixed shape, strided and vector-subscripted sections.
  print '(i3,1x,8i3)', size(e(v(1:8:2))), e(v(1:8:2))
  print '(i3,1x,8i3)', size(e(v(8:1:-2))), e(v(8:1:-2))
  print '(i3,1x,8i3)', size(e(v((/ 5, 6, 7, 8 /)))), e(v((/ 5, 6, 7, 8 /)))
  ! Lower bounds from another dummy.
  print '(3a,i3)', '[', lb(v, n), ']', len(lb(v, n))
  print '(3a,i3)', '[', lb(v(2:8:2), m), ']', len(lb(v(2:8:2), m))
  print '(i3,1x,8i3)', size(hb(v, n)), hb(v, n)
  print '(i3,1x,8i3)', size(hb(v(ix), 0)), hb(v(ix), 0)
  print '(i3,1x,8i3)', size(hb(v, n + 1)), hb(v, n + 1)
  ! An operation given for a dummy a subscript reads.
  print '(i3,1x,8i3)', size(e(v(n - 1:8:2))), size(eo(v, n + 1)), size(eo(v, 2 * n - 1))
  ! Derived-type adjustable dummies over strided sections and components.
  print '(i3)', size(dt(x(1:6:2), 3)), size(dt(x(6:1:-1), 6)), size(dt(z%p(2), 3))
  call relay(v(1:8:2), x(2:6:2))
contains
  function f(k)
    integer, intent(in) :: k(:)
    character(len=k(1)) :: f
    f = 'abcdefghijk'
  end function f
  function h(k)
    integer, intent(in) :: k(:)
    integer :: h(k(2):k(1))
    integer :: i
    h = (/ (i * 10, i = k(2), k(1)) /)
  end function h
  function e(k)
    integer, intent(in) :: k(4)
    integer :: e(k(2))
    e = k(2) + k(4)
  end function e
  function eo(k, n)
    integer, intent(in) :: n
    integer, intent(in) :: k(8)
    integer :: eo(k(n + 1))
    eo = 0
  end function eo
  function lb(k, n)
    integer, intent(in) :: n
    integer, intent(in) :: k(n:)
    character(len=k(n + 1)) :: lb
    lb = 'zyxwvutsrq'
  end function lb
  function hb(k, n)
    integer, intent(in) :: n
    integer, intent(in) :: k(n:)
    integer :: hb(k(n + 1) + 1)
    hb = k(n)
  end function hb
  function dt(y, n)
    integer, intent(in) :: n
    type(pt), intent(in) :: y(n)
    integer :: dt(y(2)%a)
    dt = y(1)%a
  end function dt
  subroutine relay(a, y)
    integer, intent(in) :: a(:)
    type(pt), intent(in) :: y(:)
    print '(i3,1x,8i3)', size(e(a)), e(a)
    print '(i3,1x,8i3)', size(hb(a, 3)), hb(a, 3)
    print '(i3,1x,8i3)', size(dt(y, size(y))), dt(y, size(y))
  end subroutine relay
end program noncontiguous_bound_actuals
