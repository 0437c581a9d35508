! The code of REAL(8) x*x + 2 and of a negation.
subroutine square(x, y, z)
  real(8) :: x, y, z
  y = x * x + 2
  z = -x
end subroutine square
