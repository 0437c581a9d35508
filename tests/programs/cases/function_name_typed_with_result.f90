! A function with a RESULT clause types its result, never its own name:
! a type declaration of the name is refused, as DIMENSION of it is.
module fntyped
contains
  function twice(x) result(r)
    real, intent(in) :: x
    real :: r, twice
    r = 2 * x
  end function twice
end module fntyped
function half(x) result(r)
  real :: x
  integer :: half
  r = x / 2
end function half
program fntyped_main
  print *, inner(2)
contains
  function inner(n) result(k)
    integer :: n, k
    logical :: inner
    k = n + 1
  end function inner
end program fntyped_main
