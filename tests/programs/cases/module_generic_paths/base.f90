! The first module: a generic name over two specifics and a counter.
module base
  integer :: calls = 0
  interface twice
    module procedure twice_int, twice_real
  end interface
contains
  integer function twice_int(k)
    integer, intent(in) :: k
    twice_int = 2 * k
    calls = calls + 1
  end function
  real function twice_real(x)
    real, intent(in) :: x
    twice_real = 2.0 * x
    calls = calls + 1
  end function
end module
