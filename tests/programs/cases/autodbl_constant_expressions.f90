! Under -Cp8 a constant expression actual ((7), 2*3, -(7), named constants)
! of a CALL or a function reference is a constant: folded at its own type, then passed
! widened to the promoted dummies as a lone constant is.
subroutine show(x, n)
  real :: x
  integer :: n
  write (*, '(F20.16, I12)') x / 3, n
end subroutine

function total(x, n)
  real :: x, total
  integer :: n
  total = x / 3 + n
end function

program autodbl_constant_expressions
  real :: total
  real, parameter :: c = 7.0
  integer, parameter :: k = 3
  call show(2.0*3.0, 2*3)
  call show((7.0), (7))
  call show(-(7.0), -(7))
  call show(+2.0**2, 4/2)
  call show(1.0/3.0, 7/2)
  write (*, '(F20.16)') total(2.0*3.0, 2*3), total((7.0), (7)), total(-(7.0), -(7)), total(1.0/3.0, 7/2)
  call show(c*2, k*2)
  write (*, '(F20.16)') total(c*2, k*2)
end program
