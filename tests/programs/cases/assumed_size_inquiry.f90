! SIZE, LBOUND and UBOUND of assumed-size dummies: LBOUND of any
! dimension and SIZE/UBOUND of the leading ones, with constant and run-time
! DIM, in assignments and output items; sections of them that bound the
! last dimension, as arguments of SUM, SIZE and SHAPE.
program assumed_size_inquiry
  real :: b(5, 4), c(3, 2, 3)
  integer :: i
  b = reshape((/ (real(i), i = 1, 20) /), (/ 5, 4 /))
  c = 1.0
  call s(b, 4)
  call t(c, 3)
  call u(b, 1)
contains
  subroutine t(a, n)
    integer :: n
    real :: a(3, 0:1, *)
    print '(5I4)', size(a, 1), size(a, 2), ubound(a, 2), lbound(a, 2), lbound(a, 3)
    print '(4I4)', size(a(:, :, 1:n)), shape(a(:, :, 2:n))
  end subroutine
end program
subroutine s(a, n)
  integer :: n, k, j
  real :: a(5, *)
  k = size(a, 1)
  j = ubound(a, 1) + lbound(a, 2)
  print '(3I4)', k, j, lbound(a, 1)
  print '(3I4)', size(a, 1), ubound(a, 1), lbound(a, 2)
  print '(F8.1, 2I4)', sum(a(:, 1:n)), shape(a(:, 1:n))
  print '(2I4)', lbound(a)
end subroutine
subroutine u(a, k)
  integer :: k
  real :: a(2:5, 3:*)
  print '(4I4)', size(a, k), ubound(a, k), lbound(a, k), lbound(a, k + 1)
end subroutine
