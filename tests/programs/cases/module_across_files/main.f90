! The main program sees what the other file changed, and the other file
! what it changes.
program uses_counters
  use counters, only: tw => twice, total, add, ncalls
  use counters, only: scale
  call add(3)
  call more(5)
  write (*, '(I6, F8.2)') total, scale
  total = total + 100
  call more(1)
  call add(tw(4))
  write (*, '(3I6, F8.2)') total, tw(7), ncalls(), scale
end program
