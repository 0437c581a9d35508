! COMPLEX(16) powers and elementary functions.
program complex16_functions
  complex(16) :: z, w
  z = (0.0_16, 1.0_16)
  print *, z**2
  w = (1.0_16, 0.0_16)
  print *, w**z
  print *, abs((3.0_16, 4.0_16))
  z = (1.0_16, 2.0_16)
  print *, exp(z)
  print *, log(z)
  print *, sqrt(z)
  print *, sin(z)
  print *, cos(z)
  print *, sinq(w)
end program
