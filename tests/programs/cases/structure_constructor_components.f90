! Structure constructors with CHARACTER, array, COMPLEX, derived-type and
! POINTER components: constant and run-time values, sections, scalars for
! array components, values read from the target, actual arguments and
! array constructor items.
module recs
  type pt
    real :: x, y
  end type
  type rec
    character(len=5) :: name
    integer :: v(3)
    complex :: z
    type(pt) :: at
  end type
contains
  subroutine show(r)
    type(rec), intent(in) :: r
    print '(a, "|", 3i3, 4f6.2)', r%name, r%v, r%z, r%at
  end subroutine
end module
program p
  use recs
  type arrp
    integer :: n
    integer, pointer :: p(:)
  end type
  type node
    integer :: val
    type(node), pointer :: next
  end type
  type holder
    real, pointer :: p
  end type
  type(rec) :: r, list(2)
  type(pt) :: q
  type(arrp) :: h
  type(holder) :: g
  type(node), target :: a, b
  integer, target :: t(4)
  real, target :: x
  integer :: k(5), n
  character(len=8) :: w
  r = rec('abc', (/ 1, 2, 3 /), (1.0, 2.0), pt(1.0, 1.0))
  call show(r)
  k = (/ 5, 6, 7, 8, 9 /)
  q = pt(0.5, 0.25)
  w = 'longword'
  n = 3
  call show(rec(w(1:n), k(2:4), (2.0, -1.0), q))
  r = rec(w, k(1:5:2) * 2, cmplx(q%x, q%y), pt(q%y, q%x))
  call show(r)
  r = rec(r%name(2:) // 'z', r%v(3:1:-1), r%z * 2, r%at)
  call show(r)
  list = (/ r, rec('x', 0, (0.0, 1.0), q) /)
  call show(list(2))
  print '(3i3)', list%v(1)
  b = node(2, null())
  a = node(1, b)
  print '(i3, l2, i3, l2)', a%val, associated(a%next), a%next%val, associated(b%next)
  call walk(node(7, a))
  x = 2.5
  g = holder(x)
  print '(f6.2)', g%p
  g = holder(null())
  print '(l2)', associated(g%p)
  t = (/ 1, 2, 3, 4 /)
  h = arrp(4, t)
  print '(i3, l2, 4i3)', h%n, associated(h%p), h%p
  h = arrp(2, t(2:3))
  print '(i3, 2i3, i3)', h%n, h%p, size(h%p)
contains
  subroutine walk(n)
    type(node), intent(in) :: n
    print '(3i3, l2)', n%val, n%next%val, n%next%next%val, associated(n%next%next%next)
  end subroutine
end program
