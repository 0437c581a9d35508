! An external REAL(16) function: its result goes through the hidden
! address, its argument in the slot after it.
program real16_function
  real(16) :: a, b, r(3)
  real(16), external :: half
  a = 3.0_16
  b = half(a)
  print *, b
  r(1) = a
  r(2) = b
  r(3) = r(1) * r(2) - 1
  print *, r
  print *, b - a
  a = a / 3
  print *, a, -a * 0.5_16
end program
function half(x)
  real(16) :: half, x
  half = x / 2
end function
