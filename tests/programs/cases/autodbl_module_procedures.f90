! Under -Cp a module and a unit that uses one are not promoted by the
! entity digit (2050), and a unit reading a module file takes its types as
! the module's compilation settled them (the REAL promotion of -Cp applied
! once): a REAL dummy passed on to a module procedure or to a module's
! interface body keeps the kind of the dummy it reaches, and a module
! variable is read at the kind it has in the module's storage.
module autodbl_mp
  real :: base = 1.5
contains
  subroutine third(y)
    real :: y
    y = y / 3
  end subroutine
end module

module autodbl_mi
  interface
    subroutine fifth(y)
      real :: y
    end subroutine
  end interface
end module

subroutine fifth(y)
  real :: y
  y = y / 5
end subroutine

subroutine outer(x, w)
  use autodbl_mp
  use autodbl_mi
  real :: x, w
  call third(x)
  call fifth(w)
  write (*, '(I3, F20.16)') kind(x), base / 3
end subroutine

program autodbl_module_procedures
  real :: z, v
  z = 1
  v = 1
  call outer(z, v)
  write (*, '(2F20.16)') z, v
end program
