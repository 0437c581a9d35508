! SUM along a DIM out of range at run time: message 1377 from the run-time
! entry, whose error level ends the program.
program dim_out_of_range_sum
  implicit none
  real :: a(2, 3)
  integer :: k
  a = reshape((/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /), (/ 2, 3 /))
  k = 2
  print '(2F6.1)', sum(a, k)
  k = 3
  print '(I4)', size(sum(a, k))
  print '(A)', 'not reached'
end program
