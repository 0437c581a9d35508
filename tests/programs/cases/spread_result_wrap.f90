! SPREAD whose result's element count passes 2**32 and wraps to a small
! positive number (65537 * 65537) stops with 912 instead of writing past
! the storage of the wrapped size.
program spread_result_wrap
  implicit none
  real :: v(65537)
  integer :: n
  v = 1
  n = 2
  print *, sum(spread(v(1:3), 2, n))
  n = 65537
  print *, sum(spread(v, 2, n))
  print *, 'not reached'
end program spread_result_wrap
