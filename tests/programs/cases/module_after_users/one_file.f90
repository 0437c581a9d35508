! Every module stands after the units that use it: the main program and an
! external subroutine use counters, which uses base, last in the file.
program uses_counters
  use counters, only: tw => twice, total, add, ncalls
  use base, only: scale
  call add(3)
  call more(5)
  write (*, '(I6, F8.2)') total, scale
  total = total + 100
  call more(1)
  call add(tw(4))
  write (*, '(3I6, F8.2)') total, tw(7), ncalls(), scale
end program

subroutine more(k)
  use counters
  integer :: k
  call add(twice(k))
  scale = scale * 2.0
end subroutine

module counters
  use base
  integer :: total = 0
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

module base
  real :: scale = 1.5
end module
