! Reaches the generic through both modules: one generic, one counter;
! one variable under two local names.
program main
  use left
  use right, only: twice, count => calls
  integer :: k
  write (*, '(I4, F7.2, I4)') twice(4), twice(1.5), twice(2, 3)
  write (*, '(2I4)') calls, count
  count = 10
  k = twice(calls)
  write (*, '(3I4)') calls, count, k
end program
