module quad_m
  implicit none
  integer, parameter :: rk = selected_real_kind(15)
  integer :: ncalls = 0
contains
  recursive function asimp(f, a, b, eps, whole, fa, fb, fm, depth) result(r)
    interface
      function f(x)
        integer, parameter :: k = selected_real_kind(15)
        real(k), intent(in) :: x
        real(k) :: f
      end function f
    end interface
    real(rk), intent(in) :: a, b, eps, whole, fa, fb, fm
    integer, intent(in) :: depth
    real(rk) :: r, m, lm, rm, flm, frm, left, right
    m = 0.5_rk*(a + b)
    lm = 0.5_rk*(a + m); rm = 0.5_rk*(m + b)
    flm = f(lm); frm = f(rm)
    ncalls = ncalls + 2
    left = (m - a)/6.0_rk*(fa + 4.0_rk*flm + fm)
    right = (b - m)/6.0_rk*(fm + 4.0_rk*frm + fb)
    if (depth <= 0 .or. abs(left + right - whole) <= 15.0_rk*eps) then
      r = left + right + (left + right - whole)/15.0_rk
    else
      r = asimp(f, a, m, 0.5_rk*eps, left, fa, fm, flm, depth-1) + &
          asimp(f, m, b, 0.5_rk*eps, right, fm, fb, frm, depth-1)
    end if
  end function asimp

  function integrate(f, a, b, eps) result(r)
    interface
      function f(x)
        integer, parameter :: k = selected_real_kind(15)
        real(k), intent(in) :: x
        real(k) :: f
      end function f
    end interface
    real(rk), intent(in) :: a, b, eps
    real(rk) :: r, fa, fb, fm
    fa = f(a); fb = f(b); fm = f(0.5_rk*(a+b))
    ncalls = 3
    r = asimp(f, a, b, eps, (b-a)/6.0_rk*(fa + 4.0_rk*fm + fb), fa, fb, fm, 40)
  end function integrate
end module quad_m

module funcs_m
  use quad_m, only: rk
  implicit none
contains
  function gauss(x)
    real(rk), intent(in) :: x
    real(rk) :: gauss
    gauss = exp(-x*x)
  end function gauss
  function spike(x)
    real(rk), intent(in) :: x
    real(rk) :: spike
    spike = 1.0_rk/(1.0e-4_rk + (x - 0.3_rk)**2)
  end function spike
end module funcs_m

module stats_m
  implicit none
  integer, parameter :: r8 = kind(1.0d0), i8 = selected_int_kind(18)
  integer(i8), save :: lcg_state = 12345_i8
contains
  function lcg() result(u)
    real(r8) :: u
    lcg_state = modulo(lcg_state*16807_i8, 2147483647_i8)
    u = real(lcg_state, r8)/2147483647.0_r8
  end function lcg

  subroutine moments(x, mean, var, skew)
    real(r8), intent(in) :: x(:)
    real(r8), intent(out) :: mean, var, skew
    real(r8), allocatable :: d(:)
    integer :: n
    n = size(x)
    allocate (d(n))
    mean = sum(x)/n
    d = x - mean
    var = sum(d**2)/(n - 1)
    skew = (sum(d**3)/n) / (sum(d**2)/n)**1.5_r8
    deallocate (d)
  end subroutine moments
end module stats_m

program quadstat
  use quad_m
  use funcs_m
  use stats_m
  implicit none
  real(rk) :: r, exact
  real(r8), allocatable :: samples(:), hist(:)
  real(r8) :: mean, var, skew
  integer :: n, trial, i, inside, bins(10)
  integer(i8) :: big
  r = integrate(gauss, 0.0_rk, 3.0_rk, 1.0e-10_rk)
  write (*, '(a, f16.12, l3)') 'int exp(-x^2) 0..3:', r, ncalls > 20
  exact = (atan(0.7_rk/1.0e-2_rk) + atan(0.3_rk/1.0e-2_rk))/1.0e-2_rk
  r = integrate(spike, 0.0_rk, 1.0_rk, 1.0e-8_rk)
  write (*, '(a, f14.6, a, f14.6)') 'spike:', r, ' exact:', exact
  write (*, '(a, l2)') 'spike close:', abs(r - exact) < 1.0e-5_rk
  do trial = 1, 4
    n = 1000 * 2**trial
    allocate (samples(n))
    do i = 1, n
      samples(i) = lcg()
    end do
    call moments(samples, mean, var, skew)
    write (*, '(i6, 3f9.4)') n, mean, var, skew
    if (trial == 4) then
      bins = 0
      do i = 1, n
        bins(min(10, int(samples(i)*10) + 1)) = bins(min(10, int(samples(i)*10) + 1)) + 1
      end do
      write (*, '(10i5)') bins
      write (*, '(a, i6)') 'sum bins', sum(bins)
    end if
    deallocate (samples)
  end do
  allocate (hist(0))
  write (*, '(a, i3, l3)') 'empty:', size(hist), allocated(hist)
  deallocate (hist)
  inside = 0
  do i = 1, 20000
    if (lcg()**2 + lcg()**2 <= 1.0_r8) inside = inside + 1
  end do
  write (*, '(a, i6, f8.4)') 'pi estimate:', inside, 4.0_r8*inside/20000
  big = huge(1_i8)/3_i8
  write (*, '(i20, i20)') big, lcg_state
  write (*, '(i0, 1x, i0)') int(mod(big*2_i8 + 1_i8, 1000000007_i8), kind=4), kind(big)
end program quadstat
