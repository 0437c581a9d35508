! Reductions of whole arrays to scalars through their run-time entries:
! without DIM, along the dimension of a rank-1 array, with a LOGICAL-array
! MASK, of rank-2 and of zero-size arrays, and of an assumed-shape dummy.
program array_reductions
  implicit none
  integer :: n(5), k(2, 3), e(0)
  logical :: m(5), lk(2, 3), le(0)
  real(8) :: d(4)
  integer :: i
  data n / -5, -2, 3, 10, 19 /
  data m / .true., .false., .true., .false., .true. /
  data k / 1, 2, 3, 4, 5, 6 /
  data lk / .false., .false., .true., .true., .true., .true. /
  data d / 0.5d0, 1.5d0, -2.0d0, 4.0d0 /
  print '(5I5)', sum(n), product(k), maxval(n), minval(n), sum(n, mask=m)
  print '(I4,2L2)', count(m), any(m), all(m)
  print '(4I5)', sum(n, 1), maxval(n, 1, m), minval(n, mask=m), product(n, m)
  print '(3I4,2L2)', sum(k), maxval(k), count(lk), any(lk), all(lk)
  print '(2F8.3)', sum(d), maxval(d)
  print '(I4,I12,I12,I4,2L2)', sum(e), maxval(e), minval(e), count(le), any(le), all(le)
  i = 0
  call dummy(n, i)
  print '(I4)', i
contains
  subroutine dummy(a, s)
    integer :: a(:), s
    s = sum(a) + maxval(a)
  end subroutine
end program
