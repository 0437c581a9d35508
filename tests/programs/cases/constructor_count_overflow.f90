! An array constructor of nested implied DOs whose element count passes
! the INTEGER(4) range (65536 * 65537 elements, a count that wraps to
! 65536): the count is held at the largest value and the run stops with
! 912, rather than storing past a small temporary. A smaller one is built.
program constructor_count_overflow
  implicit none
  integer :: i, j, n, m
  n = 65536
  m = 2
  print *, size((/((i, i=1,n), j=1,m)/)), size((/((1, i=1,65536), j=1,m)/))
  m = 65537
  print *, size((/((i, i=1,n), j=1,m)/))
  print *, 'not reached'
end program constructor_count_overflow
