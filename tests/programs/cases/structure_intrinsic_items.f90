! Structure constructors whose values call intrinsic functions.
module box
  type pt
    integer :: x
    real :: y
  end type
  type lab
    character(4) :: name
    integer :: v(3)
    real :: w
  end type
  type(pt) :: shared = pt(7, 7.0)
contains
  integer function peek()
    peek = shared%x + 1
  end function
end module
program structure_intrinsic_items
  use box
  implicit none
  type(pt) :: q, arr(3)
  type(lab) :: l
  integer :: n, v(3), i
  real :: r
  n = -5; r = 2.25
  v = (/ 4, -1, 9 /)
  q = pt(abs(n), sqrt(r))
  print '(i4, f8.3)', q
  q = pt(max(n, 3, v(2)), real(mod(17, 5)))
  print '(i4, f8.3)', q
  q = pt(int(q%y) + 1, 1.0)
  print '(i4, f8.3)', q
  q = pt(maxval(v), sum(real(v)))
  print '(i4, f8.3)', q
  do i = 1, 3
    arr(i) = pt(min(i, 2) * v(i), float(iabs(v(i))))
  end do
  print '(3(i4, f8.3))', arr
  arr(2) = pt(arr(2)%x + size(arr), real(len_trim('ab  ')))
  print '(3(i4, f8.3))', arr
  l = lab(adjustl('  ab'), abs(v), exp(0.0))
  print '(a, 3i4, f8.3)', l
  l = lab(l%name(2:), cshift(l%v, 1), l%w)
  print '(a, 3i4, f8.3)', l
  shared = pt(peek(), real(peek()))
  print '(i4, f8.3)', shared
  q = pt(ichar('A'), aimag((0.0, 1.5)))
  print '(i4, f8.3)', q
end program
