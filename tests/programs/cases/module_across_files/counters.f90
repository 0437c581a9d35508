! The module of the case: storage shared by every file that uses it.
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
