! A statement function cannot have the name of a module procedure accessed
! by USE (1727); in a module procedure it may hide a procedure of its host
! module, and a contained procedure may define its own.
module sf_procs
contains
  real function twice(x)
    real :: x
    twice = 2 * x
  end function twice
  real function hides(y)
    real :: y, x
    twice(x) = 10 * x
    hides = twice(y)
  end function hides
end module sf_procs

program statement_function_module_name
  use sf_procs
  real :: y
  twice(y) = 3 * y
  hides(y) = 4 * y
  print *, twice(1.0), hides(1.0)
contains
  subroutine inner
    real :: z
    sq(z) = z * z
    print *, sq(2.0)
  end subroutine inner
end program statement_function_module_name
