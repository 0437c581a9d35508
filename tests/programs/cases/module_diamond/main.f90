! The main program uses both sides: the shared variables and procedure
! reach it twice and are one.
program diamond
  use left
  use right
  call go_left()
  call go_right()
  call go_left()
  write (*, '(2I4, 1X, A)') events, right_calls, last
  call record('main')
  events = events + 10
  call go_right()
  write (*, '(2I4, 1X, A)') events, right_calls, last
end program
