! A section with a zero stride given by variables (-Hs): the check reports
! it and the run goes on without dividing by the stride.
program checks_zero_stride
  implicit none
  real :: a(10)
  integer :: i, j, k, n
  a = 1.0
  i = 1
  j = 10
  k = 0
  n = size(a(i:j:k))
  print *, 'after', n >= 0
end program checks_zero_stride
