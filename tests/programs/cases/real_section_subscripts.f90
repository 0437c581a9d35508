! REAL section bounds and strides (an extension) are taken as INTEGER,
! truncated, as REAL subscripts are.
program real_section_subscripts
  integer :: put(10), k
  integer :: n
  real :: x
  real(8) :: y
  n = 8
  x = 1.5
  y = 0.5d0
  put = (/ (k, k = 1, 10) /)
  print '(10i3)', put(2:0.5d0*n:2)
  print '(10i3)', put(2:y*n:2)
  print '(10i3)', put(y*n*2:1:-3)
  print '(10i3)', put(1:10:x*2)
  print '(10i3)', put(x:x*5)
  put(x*2:n:y*4) = 0
  print '(10i3)', put
end program
