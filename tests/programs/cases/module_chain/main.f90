! The main program reaches the inner module's entities through two
! modules, and the inner module directly: one copy of its variables.
program chain
  use outer
  use inner, only: hit, width, hits
  call twice_round()
  call strike(5)
  call hit(100)
  write (*, '(A, 2I5)') tag, rounds, hits
  write (*, '(I3, 3F7.1, F8.1)') width, weights, weight_sum()
end program
