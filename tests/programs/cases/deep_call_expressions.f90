program deep_call_expressions
  implicit none
  real(8) :: a, b, c, d, e, f, g, h, r
  real :: s1, s2, s3, s4
  integer :: i, j1, j2, j3, j4, j5, j6, j7, j8
  real(8), external :: ff
  real, external :: sf
  a = 1.5d0; b = 2.5d0; c = -0.5d0; d = 4.0d0; e = 0.25d0; f = 3.0d0; g = -1.0d0; h = 8.0d0
  r = (a + b * ff(c)) * (d - ff(e) / (f + ff(g) * h)) + ff(a * b - c) * (ff(d) + ff(e + f))
  print *, r
  r = a * (b * (c * (d * (e * (f * (g * (h + ff(a)) + ff(b)) + ff(c)) + ff(d)) + ff(e)) + ff(f)) + ff(g))
  print *, r
  s1 = 1.0; s2 = 2.0; s3 = 3.0; s4 = 4.0
  print *, s1 * sf(s2) + s3 * sf(s4) - sf(s1 + s2 * sf(s3)) / (s4 + sf(s1))
  j1 = 1; j2 = 2; j3 = 3; j4 = 4; j5 = 5; j6 = 6; j7 = 7; j8 = 8
  do i = 1, 10
    j1 = j1 + j2 * j3 - j4
    j2 = j2 + j5 * j6 / (j7 + 1) - j8
    j3 = mod(j3 * j1 + j2, 97)
    j4 = j4 + j1 - j3
    j5 = j5 + iabs(j4 - j2)
    j6 = mod(j6 * 7 + j5, 1000)
    j7 = j7 + 1
    j8 = j8 + j1 - j5 + j6
  end do
  print *, j1, j2, j3, j4, j5, j6, j7, j8
  a = 0.0d0
  do i = 1, 10
    a = a + ff(dble(i)) * b + c * ff(a) - d
  end do
  print *, a
end program
real(8) function ff(x)
  real(8) :: x
  ff = x * 0.5d0 + 1.0d0 / (1.0d0 + x * x)
end function
real function sf(x)
  real :: x
  sf = x * x - 1.0
end function
