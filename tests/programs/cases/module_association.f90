! A module's variables and procedures used by an external subroutine and by
! the main program of the same file through its module information file:
! one copy of the module's variables, a PRIVATE counter that only the
! module's procedures see, ONLY with a rename.
module counters
  integer :: total = 0
  real :: scale = 1.5
  integer, private :: calls = 0
contains
  subroutine add(n)
    integer, intent(in) :: n
    total = total + n
    calls = calls + 1
  end subroutine
  integer function twice(k)
    integer, intent(in) :: k
    twice = 2 * k
  end function
  integer function ncalls()
    ncalls = calls
  end function
end module

subroutine more(k)
  use counters
  integer :: k
  call add(twice(k))
  scale = scale * 2.0
end subroutine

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
