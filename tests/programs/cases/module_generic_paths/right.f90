! Passes the generic on and extends it with a specific of two arguments.
module right
  use base
  interface twice
    module procedure twice_sum
  end interface
contains
  integer function twice_sum(k, j)
    integer, intent(in) :: k, j
    twice_sum = 2 * (k + j)
    calls = calls + 1
  end function
end module
