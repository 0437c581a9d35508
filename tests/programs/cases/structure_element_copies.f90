! Derived-type elements and equivalenced structures copied whole.
module shapes
  type pt
    integer :: x
    real :: y
  end type
  type rec
    sequence
    integer :: a, b
  end type
contains
  subroutine rotate(v, n)
    type(pt) :: v(:)
    integer :: n, k
    type(pt) :: first
    first = v(1)
    do k = 1, n - 1
      v(k) = v(k + 1)
    end do
    v(n) = first
  end subroutine
  integer function pick(k)
    integer :: k
    integer, save :: calls = 0
    calls = calls + 1
    pick = k
    if (calls > 100) pick = 1
  end function
end module
program structure_element_copies
  use shapes
  implicit none
  type(pt) :: a(5), b(5), m(2, 3)
  type(rec) :: p, q, r(3)
  integer :: c(3), d(4), i, j
  equivalence (p, c(1)), (q, c(2))
  equivalence (r(1), d(1))
  do i = 1, 5
    a(i) = pt(i, i * 0.5)
    b(i) = pt(-i, -i * 1.5)
  end do
  i = 2; j = 4
  a(i + 1) = b(j)
  print '(5(i3, f6.2))', a
  a(pick(1)) = a(pick(5))
  print '(5(i3, f6.2))', a
  a(i) = a(i)
  call rotate(a, 5)
  print '(5(i3, f6.2))', a
  do j = 1, 3
    do i = 1, 2
      m(i, j) = b(i + j - 1)
    end do
  end do
  m(2, 3) = m(1, 1)
  print '(6(i3, f6.2))', m
  c = (/ 1, 2, 3 /)
  q = p
  print '(3i3)', c
  c = (/ 1, 2, 3 /)
  p = q
  print '(3i3)', c
  d = (/ 1, 2, 3, 4 /)
  r(2) = r(1)
  print '(4i3)', d
  d = (/ 1, 2, 3, 4 /)
  q = r(1)
  r(1) = p
  print '(4i3, 3i3)', d, c
end program
