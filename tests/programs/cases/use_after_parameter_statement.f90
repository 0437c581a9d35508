! A USE after a PARAMETER statement is out of place; the module's
! variable, named in the PARAMETER and a NAMELIST too, is refused there.
module use_after_parameter_m
  real :: r(2) = 0.0
end module use_after_parameter_m

program use_after_parameter_statement
  parameter (r = 1.0)
  use use_after_parameter_m
  namelist /nl/ r
  write (*, nml=nl)
end program use_after_parameter_statement
