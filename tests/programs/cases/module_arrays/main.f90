! The main program passes its own arrays and the module's to the module's
! procedures of assumed-shape dummies, and sees what the other file set.
program arrays
  use store
  integer :: local(4), grid(3, 2)
  call fill(local, 10)
  write (*, '(4I4)') local
  call fill(grid(:, 2), 7)
  grid(:, 1) = 0
  write (*, '(6I4)') grid
  table = 0
  call grow(4)
  write (*, '(2F8.3)') samples(4), mean(samples)
  write (*, '(6I4, I4)') table, corner(table)
  write (*, '(I4)') corner(grid)
end program
