! The main program calls the generic under a local name with each type.
program generic
  use doubling, only: tw => twice, calls
  integer :: n
  real :: r
  n = tw(21)
  r = tw(1.25)
  write (*, '(I4, F8.3, I4)') n, r, calls
  call other(n, r)
  write (*, '(I4, F8.3, I4)') n, r, calls
end program
