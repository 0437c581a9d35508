! An integer division by zero at run time.
program divide_zero
  integer :: i, j, k
  i = 7
  j = 0
  print *, 'dividing'
  k = i / j
  print *, 'not reached', k
end program divide_zero
