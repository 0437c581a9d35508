! Simpson, Gauss-Legendre (nodes by Newton), Romberg; dummy procedures
module kinds
  implicit none
  integer, parameter :: dp = selected_real_kind(15, 300)
end module kinds
module quadmod
  use kinds
  implicit none
  integer :: ncalls = 0
contains
  real(dp) function simpson(f, a, b, n)
    interface
      real(dp) function f(x)
        use kinds
        real(dp), intent(in) :: x
      end function
    end interface
    real(dp), intent(in) :: a, b
    integer, intent(in) :: n
    real(dp) :: h, s
    integer :: i
    h = (b - a)/n
    s = f(a) + f(b)
    do i = 1, n - 1, 2
      s = s + 4.0_dp*f(a + i*h)
    end do
    do i = 2, n - 2, 2
      s = s + 2.0_dp*f(a + i*h)
    end do
    simpson = s*h/3.0_dp
  end function simpson

  subroutine gauleg(n, x, w)
    integer, intent(in) :: n
    real(dp), intent(out) :: x(n), w(n)
    integer :: i, j, m, it
    real(dp) :: z, z1, p1, p2, p3, pp
    real(dp), parameter :: pi = 3.14159265358979323846_dp
    m = (n + 1)/2
    do i = 1, m
      z = cos(pi*(i - 0.25_dp)/(n + 0.5_dp))
      do it = 1, 100
        p1 = 1.0_dp; p2 = 0.0_dp
        do j = 1, n
          p3 = p2; p2 = p1
          p1 = ((2*j - 1)*z*p2 - (j - 1)*p3)/j
        end do
        pp = n*(z*p1 - p2)/(z*z - 1.0_dp)
        z1 = z
        z = z1 - p1/pp
        if (abs(z - z1) <= 1.0e-15_dp) exit
      end do
      x(i) = -z; x(n + 1 - i) = z
      w(i) = 2.0_dp/((1.0_dp - z*z)*pp*pp); w(n + 1 - i) = w(i)
    end do
  end subroutine gauleg

  real(dp) function gauss(f, a, b, n)
    interface
      real(dp) function f(x)
        use kinds
        real(dp), intent(in) :: x
      end function
    end interface
    real(dp), intent(in) :: a, b
    integer, intent(in) :: n
    real(dp) :: x(n), w(n), xm, xr
    integer :: i
    call gauleg(n, x, w)
    xm = 0.5_dp*(b + a); xr = 0.5_dp*(b - a)
    gauss = 0
    do i = n, 1, -1
      gauss = gauss + w(i)*f(xm + xr*x(i))
    end do
    gauss = gauss*xr
  end function gauss

  real(dp) function romberg(f, a, b, kmax)
    interface
      real(dp) function f(x)
        use kinds
        real(dp), intent(in) :: x
      end function
    end interface
    real(dp), intent(in) :: a, b
    integer, intent(in) :: kmax
    real(dp) :: r(0:kmax, 0:kmax), h, s
    integer :: k, j, i
    h = b - a
    r(0,0) = 0.5_dp*h*(f(a) + f(b))
    do k = 1, kmax
      h = 0.5_dp*h
      s = 0
      do i = 1, 2**k - 1, 2
        s = s + f(a + i*h)
      end do
      r(k,0) = 0.5_dp*r(k-1,0) + h*s
      do j = 1, k
        r(k,j) = r(k,j-1) + (r(k,j-1) - r(k-1,j-1))/(4.0_dp**j - 1.0_dp)
      end do
    end do
    romberg = r(kmax, kmax)
  end function romberg

  real(dp) function f1(x)
    real(dp), intent(in) :: x
    ncalls = ncalls + 1
    f1 = exp(-x*x)
  end function f1
  real(dp) function f2(x)
    real(dp), intent(in) :: x
    ncalls = ncalls + 1
    f2 = 1.0_dp/(1.0_dp + x**2)
  end function f2
  real(dp) function f3(x)
    real(dp), intent(in) :: x
    ncalls = ncalls + 1
    f3 = x**5 - 3*x**3 + x - 2
  end function f3
end module quadmod

program quad
  use quadmod
  implicit none
  real(dp) :: v(3), x(5), w(5)
  integer :: n
  call gauleg(5, x, w)
  write (*,'(5f16.12)') x
  write (*,'(5f16.12)') w
  write (*,'(f16.12)') sum(w)
  do n = 4, 16, 4
    v(1) = simpson(f1, 0.0_dp, 2.0_dp, n*4)
    v(2) = gauss(f1, 0.0_dp, 2.0_dp, n)
    v(3) = romberg(f1, 0.0_dp, 2.0_dp, n/2)
    write (*,'(i3,3f18.13)') n, v
  end do
  write (*,'(a,f18.13)') 'pi simpson ', 4*simpson(f2, 0.0_dp, 1.0_dp, 100)
  write (*,'(a,f18.13)') 'pi gauss   ', 4*gauss(f2, 0.0_dp, 1.0_dp, 12)
  write (*,'(a,f18.13)') 'pi romberg ', 4*romberg(f2, 0.0_dp, 1.0_dp, 6)
  write (*,'(a,f18.13)') 'poly gauss ', gauss(f3, -1.0_dp, 2.0_dp, 3)
  write (*,'(a,i6)') 'calls ', ncalls
end program quad
