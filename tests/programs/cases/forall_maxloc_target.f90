! MAXLOC and MINLOC of a column as the row subscript of a FORALL's
! target: each column's largest (smallest) element is replaced.
program forall_maxloc_target
  implicit none
  real :: b(3,4)
  integer :: j, n
  n = 4
  b = reshape((/ 1., 5., 2., 9., 3., 4., 0., 8., 6., 7., 2., 1. /), (/ 3, 4 /))
  forall (j = 1:n) b(maxloc(b(:, j), 1), j) = 100 + j
  print '(12f5.0)', b
  forall (j = 1:n, j /= 2) b(minloc(b(:, j), 1, mask = b(:, j) > 1.), j) = -j
  print '(12f5.0)', b
end program
