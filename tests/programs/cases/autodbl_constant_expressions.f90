! Under -Cp8 a constant expression actual of a CALL ((7), 2*3, -(7)) is a
! constant: folded at its own type, then passed widened to the promoted
! dummies as a lone constant is.
subroutine show(x, n)
  real :: x
  integer :: n
  write (*, '(F20.16, I12)') x / 3, n
end subroutine

program autodbl_constant_expressions
  call show(2.0*3.0, 2*3)
  call show((7.0), (7))
  call show(-(7.0), -(7))
  call show(+2.0**2, 4/2)
  call show(1.0/3.0, 7/2)
end program
