! COMPLEX(4) and COMPLEX(8) variables assigned constants: both parts are
! read from the constants' memory; COMPLEX expressions as output items.
program complex_values
  complex :: z
  complex(8) :: w
  z = (1.5, -2.0)
  w = (0.25d0, 4.0d0)
  print *, z
  print *, w
  print *, z * (3.0, 1.0), z + z, conjg(z)
  print *, w - (1.0d0, 1.0d0)
  print *, aimag(z), aimag(w), real(z)
end program complex_values
