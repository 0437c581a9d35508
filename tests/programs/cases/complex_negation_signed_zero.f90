! Negating a COMPLEX negates both parts, as the folding does: a +0 part
! becomes -0 (scalars and arrays of each kind); (0,0) - z stays +0.
program complex_negation_signed_zero
  implicit none
  complex(4) :: a, b(3)
  complex(8) :: c
  complex(16) :: d
  real(4) :: r(2)
  real(8) :: s(2)
  real(16) :: q(2)
  a = (0.0, 0.0); c = (0.0d0, -0.0d0); d = (-0.0_16, 0.0_16); b = a
  call opaque(a, b, c, d)
  r = transfer(-a, r)
  print '(2(1x,z8.8))', r
  b = -b
  r = transfer(b(2), r)
  print '(2(1x,z8.8))', r
  s = transfer(-c, s)
  print '(2(1x,z16.16))', s
  q = transfer(-d, q)
  print '(2(1x,l1))', sign(1.0_16, q) < 0
  r = transfer((0.0, 0.0) - a, r)
  print '(2(1x,z8.8))', r
  r = transfer(-(0.0, 0.0), r)
  print '(2(1x,z8.8))', r
end program
subroutine opaque(a, b, c, d)
  complex(4) :: a, b(3)
  complex(8) :: c
  complex(16) :: d
end subroutine
