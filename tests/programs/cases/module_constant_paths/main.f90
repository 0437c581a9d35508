! The constants reach the main program by two paths and are one.
program constant_paths
  use consts
  use wrap
  write (*, '(4I3)') primes
  write (*, '(I3, F5.1, I3)') second_prime(), grid(2, 3), size(grid, 2)
end program
