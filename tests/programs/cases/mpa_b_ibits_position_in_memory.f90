! IBITS of a constant length whose position is a variable read from input
! (kept in memory): the shift by it loads the count first.
program mpa_b_ibits_position_in_memory
  implicit none
  integer :: i, k
  read *, i
  k = 12345
  print '(3i8)', ibits(k, i, 5), ibits(k, i, 0), ibits(-k, i, 3)
end program mpa_b_ibits_position_in_memory
