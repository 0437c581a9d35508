! Array-valued inquiry and reductions through their run-time entries:
! SHAPE, LBOUND and UBOUND without DIM (of sections too), reductions along
! DIM of a rank-2 array, MAXLOC and MINLOC with and without DIM and MASK,
! reductions of sections, and DOT_PRODUCT of INTEGER, REAL and LOGICAL
! vectors.
program array_shape_reductions
  implicit none
  real :: a(2:4, 3), e(5:4)
  integer :: k(2, 3), n(5), s(2)
  logical :: lk(2, 3), m(5)
  real :: x(3), y(3)
  data k / 1, 2, 3, 4, 5, 6 /
  data n / -5, -2, 3, 10, 19 /
  data m / .true., .false., .true., .false., .true. /
  data x / 1.5, -2.0, 0.25 /, y / 2.0, 0.5, 4.0 /
  data lk / .false., .false., .true., .true., .true., .true. /
  print '(2I4)', shape(a)
  print '(4I4)', lbound(a), ubound(a)
  print '(3I4)', shape(e), lbound(e), ubound(e)
  print '(5I4)', shape(k(:, 2:3)), size(n(1:5:2)), lbound(k(2, :)), ubound(n(2:4))
  s = shape(k)
  print '(2I4)', s
  print '(3I4)', sum(k, dim=1)
  print '(4I4)', sum(k, dim=2), product(k, 2)
  print '(6I4)', maxval(k, 1), minval(k, 1)
  print '(3I4)', count(lk, 1)
  print '(5L2)', any(lk, 1), all(lk, 2)
  print '(3I4)', maxloc(n), minloc(n), maxloc(n, mask=m)
  print '(4I4)', maxloc(k), minloc(k)
  print '(3I4)', maxloc(k, 1)
  print '(2I4)', maxloc(n, 1), minloc(n, dim=1, mask=m)
  print '(4I4)', sum(n(2:4)), maxval(n(1:5:2)), sum(k(2, :)), count(m(2:))
  print '(2I4)', sum(k(:, 2:3), dim=2)
  print '(I6,F8.2,L2,L2)', dot_product(n, n), dot_product(x, y), dot_product(m, m(5:1:-1)), &
    dot_product(m(2:2), m(4:4))
  call dummy(k)
contains
  subroutine dummy(b)
    integer :: b(:, :)
    print '(6I4)', shape(b), lbound(b), ubound(b)
  end subroutine
end program
