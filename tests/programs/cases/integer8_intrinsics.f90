program integer8_intrinsics
  implicit none
  integer(8) :: l, m
  l = 123456789123_8; m = 2_8
  print *, dim(l, m), dim(m, l), dim(l, 2_8), dim(-l, -l - 5_8)
  print *, not(l), ibset(l, 40), ibclr(l, 3), ishft(l, 3), ishft(l, -3)
  print *, iand(l, 65535_8), ior(l, 1_8), ieor(l, m), mod(l, 7_8), abs(-l)
  print *, int(l, 2), real(l, 8), nint(2.5d0, 8)
end program
