! The main program passes its own arrays and the module's to the module's
! procedures of assumed-shape dummies, sees what the other file set and
! takes the module's array constants whole, by section and by element.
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
  local = primes(2:5)
  write (*, '(4I4, 2I4)') local, primes(1), primes(size(local))
  write (*, '(4I2, 4F6.1)') zeros, weights
  write (*, '(F6.1, 1X, A, 1X, A, A)') weights(1, 2), names(2), names
end program
