! A namelist group of the module's variables, one of them from another
! module the module uses.
module units_of
  character(len=4) :: tag = 'none'
end module

module settings
  use units_of
  integer :: n = 0
  real :: x(2) = 0.0
  namelist /config/ n, x, tag
contains
  subroutine report()
    write (*, '(I4, 2F7.2, 1X, A)') n, x, tag
  end subroutine
end module
