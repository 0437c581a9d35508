! Powers of the constants two and ten, COMPLEX division and powers, and the
! ABS, SQRT, EXP and LOG of COMPLEX values, through the run-time entries.
program math_powers
  real :: x, y
  double precision :: d, e
  complex :: z, q
  complex(8) :: u, v, w
  integer :: n
  x = 3.0
  y = 2.0**x
  print '(F8.3)', y
  y = 10.0**x
  print '(F8.1)', y
  x = -1.5
  print '(F10.6)', 2.0**x
  d = 0.5d0
  e = 2.0d0**d
  print '(F18.15)', e
  print '(F18.12)', 10.0d0**d
  u = (1.0d0, 2.0d0)
  v = (3.0d0, -4.0d0)
  w = u / v
  print '(2F12.8)', w
  z = (3.0, 4.0)
  print '(F8.3)', abs(z)
  print '(F12.8)', abs(v)
  q = (1.0, 1.0) / z
  print '(2F10.6)', q
  n = 3
  print '(2F10.3)', z**n
  n = -2
  print '(2F12.8)', u**n
  print '(2F12.8)', sqrt(u)
  print '(2F12.8)', exp(u)
  print '(2F12.8)', log(v)
  print '(2F12.8)', u**(0.5d0, 0.25d0)
  print '(2F10.4)', sin(z), cos(z), exp(z), sqrt(z), log(z)
  print '(2F12.8)', sin(u), cos(u)
  print '(2F10.5)', z**(0.5, 1.0), z * q, z / q
end program math_powers
