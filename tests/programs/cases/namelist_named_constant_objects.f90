! A named constant, local or made visible by a USE, is no namelist group
! object.
module namelist_named_constant_m
  integer, parameter :: k = 3
end module namelist_named_constant_m

program namelist_named_constant_objects
  use namelist_named_constant_m
  integer :: j = 1
  real, parameter :: r = 1.0
  namelist /nl/ j, k
  namelist /nm/ r, j
  write (*, nml=nl)
  write (*, nml=nm)
end program namelist_named_constant_objects
