module deep_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  real(dp) function g(x)
    real(dp), intent(in) :: x
    g = x*0.5_dp + 1.0_dp
  end function g
  real(dp) function h(x, y, z)
    real(dp), intent(in) :: x, y, z
    h = (x - y)*(y - z)*(z - x) + x*y*z
  end function h
  complex(dp) function cg(z)
    complex(dp), intent(in) :: z
    cg = z*z + (0.25_dp, -0.5_dp)
  end function cg
end module deep_m

program deep_expressions
  use deep_m
  implicit none
  real(dp) :: a, b, c, d, e, f, r1, r2, r3, v(10)
  complex(dp) :: z1, z2, z3
  real :: s1, s2, s3
  integer :: i, k1, k2
  a = 1.1_dp; b = 2.2_dp; c = 3.3_dp; d = 4.4_dp; e = 5.5_dp; f = 6.6_dp
  r1 = ((a + b)*(c + d) - (e + f)*(a - b))/((c - d)*(e - f) + (a + f)*(b + e)) &
     + ((a*b + c*d)*(e*f - a*c) + (b*d - e*a)*(f*c + b*e))/((a + b + c)*(d + e + f)) &
     - (((a - f)*(b - e))*((c - d)*(a + e)))*(((b + f)*(c + a))*((d - b)*(e + c)))/1.0e4_dp
  write (*, '(a, f22.14)') 'r1:', r1
  r2 = g(a)*g(b) + g(c)*(g(d) + g(e)*(g(f) + g(a + b)*(g(c*d) - g(e/f)))) &
     + h(a, b, c)*h(d, e, f) - h(g(a), g(b), g(c))/h(1.0_dp, 2.0_dp, 4.0_dp)
  write (*, '(a, f22.10)') 'r2:', r2
  r3 = sqrt(a*a + b*b)*exp(-c/d)*sin(e)*cos(f) + log(a + b + c)*atan2(d, e)*tanh(f/a) &
     + sqrt(abs(sin(a)*cos(b) - sin(c)*cos(d)))*max(a, b, c, d)*min(e, f, a)/(1.0_dp + a**b)
  write (*, '(a, f22.14)') 'r3:', r3
  v = (/ (real(i, dp)*0.3_dp, i = 1, 10) /)
  r1 = v(1)*(v(2)*(v(3)*(v(4)*(v(5)*(v(6)*(v(7)*(v(8)*(v(9)*v(10) + 1) + 1) + 1) + 1) + 1) + 1) + 1) + 1) + 1
  write (*, '(a, f22.12)') 'nested:', r1
  r2 = v(1) + v(2)*v(3) + v(4)*v(5)*v(6) + v(7)*v(8)*v(9)*v(10) + (v(1) + v(2))*(v(3) + v(4))*(v(5) + v(6))*(v(7) + v(8))
  write (*, '(a, f22.12)') 'flat:', r2
  z1 = (1.0_dp, 0.5_dp)
  z2 = cg(cg(z1))*cg(z1 + (0.0_dp, 1.0_dp)) - cg(z1)/(z1 + cg(conjg(z1)))
  write (*, '(a, 2f20.12)') 'z2:', z2
  z3 = (z1*z2 + conjg(z1)*conjg(z2))/(abs(z1)**2 + abs(z2)**2) + sqrt(z2) * exp(z1/3.0_dp)
  write (*, '(a, 2f20.12)') 'z3:', z3
  s1 = 1.5; s2 = 2.5; s3 = -0.75
  s3 = s1/s2
  r3 = s1*a + s2*b*real(s3, dp) + dble(s3) + s3 * c
  write (*, '(a, f20.10)') 'mixed:', r3
  k1 = 7; k2 = -3
  r1 = k1/k2 + real(k1, dp)/k2 + mod(k1, k2)*a + k1**2*b - (k2**3)/c + 2**k1/d
  write (*, '(a, f20.10)') 'intmix:', r1
  r2 = 0.0_dp
  do i = 1, 10
    r2 = r2 + (v(i)*a - b)/(v(i) + c)*(d - v(i))/(e + v(i)*f) + g(v(i))*h(v(i), a, b)
  end do
  write (*, '(a, f22.12)') 'loop:', r2
end program deep_expressions
