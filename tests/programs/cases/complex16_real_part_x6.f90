! At -X6 REAL of a COMPLEX(16) value is default REAL, in an output list too.
program complex16_real_part_x6
  complex(16) :: z
  z = (1.5_16, -2.25_16)
  print *, real(z), real(z) * 2
  write (*, '(f8.3)') real(z)
end program complex16_real_part_x6
