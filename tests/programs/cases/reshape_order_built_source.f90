! RESHAPE with ORDER (and PAD) of sources built by implied DOs, whose
! loops run before the copies into the result.
program reshape_order_built_source
  implicit none
  integer :: a(2,3), i, n
  real :: b(2,2), c(2,2)
  n = 1
  a = reshape((/ (i*i, i=1,6) /), (/2,3/), order=(/2,1/))
  print '(6i4)', a
  a = reshape((/ (i*n, i=1,4) /), (/2,3/), (/ -1, -2 /), (/2,1/))
  print '(6i4)', a
  b = 1.0
  c = matmul(b, reshape((/ (real(i*n), i=1,4) /), (/2,2/), order=(/2,1/)))
  print '(4f6.1)', c
  print '(6i4)', reshape((/ (i+n, i=1,6) /), (/3,2/), order=(/2,1/))
end program
