! A DIM out of range at run time: SIZE reports message 1377, whose error
! level ends the program.
program dim_out_of_range
  implicit none
  real :: a(2, 3)
  integer :: k
  k = 2
  print '(3I4)', size(a, k), lbound(a, k), ubound(a, k)
  k = 3
  call show(a, k)
  print '(A)', 'not reached'
contains
  subroutine show(b, k)
    real :: b(:, :)
    integer :: k
    print '(I4)', size(b, k)
  end subroutine
end program
