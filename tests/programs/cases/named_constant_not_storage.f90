! A named constant cannot be initialised by DATA, put in COMMON or
! EQUIVALENCE, made a TARGET or given an array specification; a
! use-associated variable cannot be declared EXTERNAL.
module held_values
  real :: v
end module held_values

subroutine takes_external
  use held_values
  external v
end subroutine takes_external

program named_constant_not_storage
  integer, parameter :: n = 3, k = 4
  integer :: m, i
  real, dimension(2) :: n
  data n /5/
  data (k, i = 1, 1) /6/
  common /c/ n
  equivalence (n, m)
  target :: n
  print *, n, m
end program named_constant_not_storage
