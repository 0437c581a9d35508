! Array constructors with implied DOs as operands of array expressions:
! INTEGER, REAL, REAL(8) and COMPLEX items, run-time and constant bounds,
! scalars mixed with an implied DO, nested in elemental intrinsics, under
! WHERE, in elemental user functions, in reductions and as actual
! arguments; items that read the assignment's target or call functions.
program array_constructor_operands
  implicit none
  integer :: perm(5) = (/5,4,3,2,1/), v(5), u(6), i, j, n, m
  character(2) :: c(3), a(3)
  real :: x(5), y(5)
  real(8) :: d(4)
  complex :: z(3)
  logical :: big(5)

  n = 5
  v = perm - (/ (i, i = 1, n) /)
  print '(5i4)', v
  v = (/ (i * i, i = 1, n) /) - perm
  print '(5i4)', v
  v = perm + (/ (i, i = 1, 5) /)
  print '(5i4)', v
  v = 2 * (/ (i, i = n, 1, -1) /) + perm * (/ (i, i = 1, n) /)
  print '(5i4)', v
  u = (/ 0, (i, i = 1, n) /) * 10 + (/ (i, i = 0, n) /)
  print '(6i4)', u
  u = (/ (i, i = 1, 2), -1, (3 * i, i = 1, n - 2) /) + 1
  print '(6i4)', u

  y = 1.5
  x = y * (/ (real(i), i = 1, n) /)
  print '(5f7.2)', x
  x = (/ (0.5 * i, i = 1, n) /) + y / (/ (real(i), i = 1, n) /)
  print '(5f7.2)', x
  d = 0.25d0
  d = d + (/ (dble(i) / 8, i = 1, 4) /)
  print '(4f8.4)', d
  z = (1.0, 1.0)
  z = z * (/ (cmplx(i, -i), i = 1, 3) /)
  print '(6f6.1)', z

  v = abs(perm - (/ (2 * i, i = 1, n) /))
  print '(5i4)', v
  v = max(perm, (/ (i, i = 1, n) /))
  print '(5i4)', v
  big = perm > (/ (i, i = 1, n) /)
  print '(5l2)', big
  print '(i4)', count(perm < (/ (i, i = 1, n) /))

  v(2:5) = perm(1:4) + (/ (i, i = 1, n - 1) /)
  print '(5i4)', v
  v = 0
  where (perm > 2) v = perm - (/ (i, i = 1, n) /)
  print '(5i4)', v
  where (perm > 2)
    v = perm * (/ (i, i = 1, n) /)
  elsewhere
    v = -(/ (i, i = 1, n) /) + perm
  end where
  print '(5i4)', v
  v(n:1:-1) = perm + (/ (i, i = 1, n) /) * (/ (i, i = n, 1, -1) /)
  print '(5i4)', v
  x = sqrt(real(perm + (/ (i, i = 1, n) /)))
  print '(5f7.3)', x

  v = perm
  v = v + (/ (v(6 - i), i = 1, n) /)
  print '(5i4)', v
  v = perm + (/ (tenfold(i), i = 1, n) /)
  print '(5i4)', v
  v = 0
  where (perm > (/ (i, i = 1, n) /)) v = 1
  print '(5i4)', v
  print '(5i4)', perm + (/ (i, i = 1, n) /)
  v = square(perm - (/ (i, i = 1, n) /))
  print '(5i4)', v
  v = perm - (/ ((10 * j + i, i = 1, 1), j = 0, n - 1) /)
  print '(5i4)', v
  a = 'ab'
  c = a(:)(1:1) // (/ ('x', i = 1, 3) /)
  print '(3a3)', c

  print '(i6)', sum(perm + (/ (i, i = 1, n) /))
  print '(f8.2)', sum(x * (/ (real(i), i = 1, n) /))
  print '(i6)', maxval(perm * (/ (i, i = 1, n) /))
  print '(i6)', total(perm - (/ (i, i = 1, n) /))

  m = 0
  print '(i4)', size(perm(1:m) + (/ (i, i = 1, m) /))
  print '(i6)', sum(perm(1:m) * (/ (i, i = 1, m) /))
contains
  integer function tenfold(k)
    integer, intent(in) :: k
    tenfold = 10 * k
  end function

  elemental integer function square(k)
    integer, intent(in) :: k
    square = k * k
  end function

  integer function total(a)
    integer, intent(in) :: a(:)
    total = sum(a)
  end function
end program
