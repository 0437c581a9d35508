! A module whose PURE function another module's bounds and lengths call.
module mplbase
  implicit none
contains
  pure integer function twice(n)
    integer, intent(in) :: n
    twice = 2 * n
  end function
  ! Passed on by the module using this one.
  function rep(n) result(r)
    integer, intent(in) :: n
    integer :: r(twice(n))
    r = n
  end function
end module mplbase
