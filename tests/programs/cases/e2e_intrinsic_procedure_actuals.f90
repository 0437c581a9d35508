module integ_m
  implicit none
contains
  real function trap(f, a, b, n)
    real, external :: f
    real, intent(in) :: a, b
    integer, intent(in) :: n
    integer :: i
    real :: h
    h = (b - a)/n
    trap = 0.5*(f(a) + f(b))
    do i = 1, n - 1
      trap = trap + f(a + i*h)
    end do
    trap = trap*h
  end function trap

  double precision function gauss3(f, a, b)
    interface
      double precision function f(x)
        double precision, intent(in) :: x
      end function f
    end interface
    double precision, intent(in) :: a, b
    double precision :: c, h, r
    c = 0.5d0*(a + b); h = 0.5d0*(b - a)
    r = sqrt(0.6d0)
    gauss3 = h*(5.0d0*f(c - h*r) + 8.0d0*f(c) + 5.0d0*f(c + h*r))/9.0d0
  end function gauss3

  double precision function composite(f, a, b, m)
    double precision, external :: f
    double precision, intent(in) :: a, b
    integer, intent(in) :: m
    integer :: k
    double precision :: h
    h = (b - a)/m
    composite = 0.0d0
    do k = 0, m - 1
      composite = composite + gauss3(f, a + k*h, a + (k+1)*h)
    end do
  end function composite

  real function pass_on(g, x)
    real, external :: g
    real, intent(in) :: x
    pass_on = apply_twice(g, x)
  end function pass_on

  real function apply_twice(g, x)
    real, external :: g
    real, intent(in) :: x
    apply_twice = g(g(x))
  end function apply_twice
end module integ_m

double precision function bump(x)
  double precision, intent(in) :: x
  bump = exp(-1.0d0/(1.0d0 - min(x*x, 0.999999d0)))
end function bump

program intrinsic_actuals
  use integ_m
  implicit none
  intrinsic sin, cos, exp, sqrt, dsin, dexp, alog, dsqrt, abs, tan, dcos, aint
  double precision, external :: bump
  real :: pi
  double precision :: dpi
  complex :: c4
  complex(8) :: c8
  pi = 4.0*atan(1.0)
  dpi = 4.0d0*atan(1.0d0)
  write (*, '(a, f9.5)') 'trap sin:', trap(sin, 0.0, pi, 200)
  write (*, '(a, f9.5)') 'trap cos:', trap(cos, 0.0, pi/2.0, 200)
  write (*, '(a, f9.5)') 'trap exp:', trap(exp, 0.0, 1.0, 400)
  write (*, '(a, f9.5)') 'trap sqrt:', trap(sqrt, 1.0, 4.0, 400)
  write (*, '(a, f9.5)') 'trap alog:', trap(alog, 1.0, 2.0, 400)
  write (*, '(a, f9.5)') 'trap abs:', trap(abs, -1.0, 2.0, 30)
  write (*, '(a, f9.5)') 'trap aint:', trap(aint, 0.0, 3.0, 3000)
  write (*, '(a, f14.10)') 'gauss dsin:', composite(dsin, 0.0d0, dpi, 10)
  write (*, '(a, f14.10)') 'gauss dexp:', composite(dexp, 0.0d0, 1.0d0, 5)
  write (*, '(a, f14.10)') 'gauss dsqrt:', composite(dsqrt, 0.0d0, 1.0d0, 50)
  write (*, '(a, f14.10)') 'gauss dcos:', composite(dcos, 0.0d0, dpi/2, 4)
  write (*, '(a, f14.10)') 'gauss bump:', composite(bump, -1.0d0, 1.0d0, 40)
  write (*, '(a, f10.6)') 'twice sqrt:', pass_on(sqrt, 16.0)
  write (*, '(a, f10.6)') 'twice cos:', pass_on(cos, 1.0)
  write (*, '(a, f10.6)') 'twice tan:', apply_twice(tan, 0.5)
  c4 = (1.5, -0.5)
  c8 = c4 * 2.0d0
  write (*, '(a, 2f10.5, i3)') 'mixed complex:', c8, kind(c4 * 2.0d0)
  c8 = c4 + (0.1d0, 0.2d0)
  write (*, '(a, 2f12.8, i3)') 'c4+c8:', c8, kind(c4 + (0.1d0, 0.2d0))
  c8 = cmplx(1.0d0/3.0d0, 2.0d0/3.0d0, kind=8)
  c4 = c8
  write (*, '(a, 2f12.8)') 'narrow:', c4
  write (*, '(a, 2f12.8)') 'cmplx default:', cmplx(1.0d0/3.0d0, 0.25d0)
  write (*, '(a, f12.8, f12.8)') 'real/aimag kinds:', real(c8), dble(aimag(c8))
end program intrinsic_actuals
