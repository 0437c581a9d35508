! A namelist group reached by USE is not extended by a NAMELIST statement of
! the user, and a PRIVATE group is not reached at all.
program extend
  use inputs
  integer :: extra
  namelist /config/ extra
  read (*, nml=config)
end program

subroutine hide
  use inputs, only: secret
end subroutine

module inputs
  integer :: n, m
  namelist /config/ n
  namelist /secret/ m
  private :: secret
end module
