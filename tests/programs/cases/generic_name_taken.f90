! A generic interface cannot take the name of a statement function (1720)
! or of a namelist group (1722) of its scope; the bodies are still read.
subroutine sfun(y)
  real :: y
  twice(x) = 2 * x
  interface twice
    real function twice_real(x)
      real :: x
    end function twice_real
  end interface
  y = twice(y)
end subroutine sfun

subroutine group
  real :: x
  namelist /values/ x
  interface values
    subroutine set_values(x)
      real :: x
    end subroutine set_values
  end interface
  x = 1
  write (*, nml = values)
end subroutine group
