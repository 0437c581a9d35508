! The bare name of a procedure as the data argument of an intrinsic.
module ipn_m
contains
  function f(s) result(r)
    character(len=4), intent(in) :: s
    character(len=4) :: r
    r = s
  end function
  integer function h(s)
    integer :: s
    h = s
  end function
  integer function g()
    g = len(f)
    g = g + mod(h, 2)
    g = g + abs(h)
  end function
end module
program ipn
  use ipn_m
  print *, g()
end program
