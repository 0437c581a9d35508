! Free form: INTEGER FUNCTIONAL(N) in a unit's body declares the array
! FUNCTIONAL (no blank after FUNCTION), in a module and in a subroutine.
module free_form_functional_arrays_m
  integer, parameter :: n = 3
  integer functional(n)
end module

subroutine fill(k, r)
  integer :: k, r(k)
  integer functional(k)
  functional = 7
  r = functional + k
end subroutine

program free_form_functional_arrays
  use free_form_functional_arrays_m
  integer :: r(3)
  functional = (/ 1, 2, 3 /)
  call fill(3, r)
  print *, functional, r
end program
