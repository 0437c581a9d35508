! A statement function cannot have the name of a module procedure accessed
! by USE (1727), of a generic interface (1729) or of a derived type (1730);
! in a module procedure it may hide a procedure, generic or type of its host
! module, and a contained procedure may define its own.
module sf_procs
  type pair
    integer :: i
  end type pair
  interface gen
    module procedure twice
  end interface gen
contains
  real function twice(x)
    real :: x
    twice = 2 * x
  end function twice
  real function hides(y)
    real :: y, x
    twice(x) = 10 * x
    gen(x) = 100 * x
    pair(x) = 1000 * x
    hides = twice(y) + gen(y) + pair(y)
  end function hides
end module sf_procs

program statement_function_module_name
  use sf_procs
  type local
    integer :: j
  end type local
  real :: y
  twice(y) = 3 * y
  hides(y) = 4 * y
  gen(y) = 5 * y
  pair(y) = 6 * y
  local(y) = 7 * y
  print *, twice(1.0), hides(1.0), gen(1.0), pair(1.0), local(1.0)
contains
  subroutine inner
    real :: z
    sq(z) = z * z
    print *, sq(2.0)
  end subroutine inner
end program statement_function_module_name
