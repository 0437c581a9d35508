! A statement function name without its arguments is refused, as an
! operand, an output item and an actual argument.
program bare_statement_function
  implicit none
  real :: x, f
  integer :: i
  x(i) = i + 1.0
  f = x * x
  print *, f, x
  call show(x)
contains
  subroutine show(a)
    real :: a
    print *, a
  end subroutine
end program
