! Language level 6: REAL of a COMPLEX(16) value is its REAL(16) real part.
program x6_real_of_complex16
  implicit none
  complex(16) :: z
  real(16) :: q
  z = (1.5_16, -2.25_16)
  q = real(z) * 2
  write (*, "(3f10.4)") real(z), q, aimag(z)
  write (*, "(f10.4)") abs(real(z) - 3)
end program x6_real_of_complex16
