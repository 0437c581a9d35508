! REAL(4) and REAL(8) variables assigned constants, printed list-directed in
! the fixed and the exponent forms.
program reals
  real :: x
  double precision :: d
  x = 2.5
  d = 0.125d0
  print *, x
  print *, d
  print *, 1.0e10, 12345.0
  x = 7
  print *, x
end program reals
