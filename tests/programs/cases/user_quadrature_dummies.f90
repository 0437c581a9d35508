module integrators
  implicit none
  integer, parameter :: dp = selected_real_kind(12, 100)
  real(dp), parameter :: pi = 3.14159265358979323846_dp
  integer, parameter :: orders(4) = (/ 2, 4, 8, 16 /)
  real(dp), parameter :: weights(3) = (/ 1.0_dp, 4.0_dp, 1.0_dp /) / 6.0_dp
  integer, parameter :: grid(2, 3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  integer, parameter :: ncols = size(grid, 2), first_big = ubound(grid, 1) + len_trim('ab ')
  character(len=*), parameter :: title = 'quadrature' // ' ' // 'tests'
end module integrators
module rules
  use integrators
  implicit none
contains
  real(dp) function simpson(f, a, b, n)
    interface
      function f(x)
        integer, parameter :: wp = selected_real_kind(12, 100)
        real(wp) :: f
        real(wp), intent(in) :: x
      end function f
    end interface
    real(dp), intent(in) :: a, b
    integer, intent(in) :: n
    real(dp) :: h
    integer :: i
    h = (b - a) / n
    simpson = 0.0_dp
    do i = 0, n - 1
      simpson = simpson + h * (weights(1) * f(a + i * h) + weights(2) * f(a + (i + 0.5_dp) * h) &
           + weights(3) * f(a + (i + 1) * h))
    end do
  end function simpson

  recursive real(dp) function adaptive(f, a, b, tol, depth) result(r)
    real(dp), external :: f
    real(dp), intent(in) :: a, b, tol
    integer, intent(in) :: depth
    real(dp) :: whole, left, right, m
    m = 0.5_dp * (a + b)
    whole = simpson(f, a, b, 1)
    left = simpson(f, a, m, 1)
    right = simpson(f, m, b, 1)
    if (depth > 20 .or. abs(left + right - whole) < 15.0_dp * tol) then
      r = left + right + (left + right - whole) / 15.0_dp
    else
      r = adaptive(f, a, m, tol / 2, depth + 1) + adaptive(f, m, b, tol / 2, depth + 1)
    end if
  end function adaptive

  real(dp) function poly3(x)
    real(dp), intent(in) :: x
    poly3 = x**3 - 2.0_dp * x + 1.0_dp
  end function poly3
end module rules

real(8) function bump(x)
  real(8), intent(in) :: x
  bump = exp(-x * x)
end function bump

real(8) function wave(x)
  real(8), intent(in) :: x
  wave = sin(x)**2
end function wave

subroutine total_of(a, n, s)
  integer, intent(in) :: n
  real(8), intent(in) :: a(*)
  real(8), intent(out) :: s
  integer :: i
  s = 0.0d0
  do i = 1, n
    s = s + a(i)
  end do
end subroutine total_of

program quadrature
  use rules
  implicit none
  real(dp), external :: bump, wave
  real(dp) :: sq, s, tab(10)
  integer :: k
  character(len=len(title)) :: t2
  real(dp) :: cube
  cube(sq) = sq * sq * sq

  t2 = title
  write (*, '(a, 1x, i2, 1x, a)') t2, len(title), title(1:4)
  write (*, '(a, 4i3, 3f8.4)') 'constants ', orders, weights
  write (*, '(a, 2i3)') 'grid ', ncols, first_big
  do k = 1, size(orders)
    write (*, '(a, i3, f14.10)') 'poly3 n=', orders(k), simpson(poly3, 0.0_dp, 2.0_dp, orders(k))
  end do
  write (*, '(a, f14.10)') 'bump adaptive ', adaptive(bump, -3.0_dp, 3.0_dp, 1.0e-10_dp, 0)
  write (*, '(a, f14.10)') 'sqrt(pi)*erf  ', sqrt(pi) * 0.99997790950300141_dp
  write (*, '(a, f12.8)') 'wave over 0..pi ', simpson(wave, 0.0_dp, pi, 64)
  write (*, '(a, f10.4)') 'statement function ', cube(1.5_dp) + cube(-0.5_dp)
  tab = (/ (cube(real(k, dp)), k = 1, 10) /)
  call total_of(tab, 10, s)
  write (*, '(a, f10.1)') 'sum of cubes ', s
  call total_of(tab(2:10:2), 5, s)
  write (*, '(a, f10.1)') 'even cubes (copy-in) ', s
  call total_of(tab(6), 5, s)
  write (*, '(a, f10.1)') 'tail from element ', s
end program quadrature
