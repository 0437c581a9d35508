module linsolve_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
contains
  subroutine thomas(a, b, c, d, x)
    ! a: sub-diagonal (2:n), b: diagonal, c: super-diagonal (1:n-1)
    real(wp), intent(in) :: a(:), b(:), c(:), d(:)
    real(wp), intent(out) :: x(:)
    real(wp), allocatable :: cp(:), dp(:)
    integer :: n, i
    real(wp) :: m
    n = size(b)
    allocate (cp(n), dp(n))
    cp(1) = c(1)/b(1)
    dp(1) = d(1)/b(1)
    do i = 2, n
      m = b(i) - a(i)*cp(i-1)
      if (i < n) cp(i) = c(i)/m
      dp(i) = (d(i) - a(i)*dp(i-1))/m
    end do
    x(n) = dp(n)
    do i = n-1, 1, -1
      x(i) = dp(i) - cp(i)*x(i+1)
    end do
    deallocate (cp, dp)
  end subroutine thomas

  subroutine cholesky(a, l, info)
    real(wp), intent(in) :: a(:,:)
    real(wp), intent(out) :: l(:,:)
    integer, intent(out) :: info
    integer :: j, n
    real(wp) :: s
    n = size(a, 1)
    l = 0.0_wp
    info = 0
    do j = 1, n
      s = a(j,j) - dot_product(l(j,1:j-1), l(j,1:j-1))
      if (s <= 0.0_wp) then
        info = j
        return
      end if
      l(j,j) = sqrt(s)
      l(j+1:n, j) = (a(j+1:n, j) - matmul(l(j+1:n, 1:j-1), l(j, 1:j-1))) / l(j,j)
    end do
  end subroutine cholesky

  function chol_solve(l, b) result(x)
    real(wp), intent(in) :: l(:,:), b(:)
    real(wp) :: x(size(b))
    real(wp) :: y(size(b))
    integer :: i, n
    n = size(b)
    do i = 1, n
      y(i) = (b(i) - sum(l(i,1:i-1)*y(1:i-1))) / l(i,i)
    end do
    do i = n, 1, -1
      x(i) = (y(i) - sum(l(i+1:n,i)*x(i+1:n))) / l(i,i)
    end do
  end function chol_solve
end module linsolve_m

module spline_m
  use linsolve_m
  implicit none
  type spline
    integer :: n
    real(wp), pointer :: x(:) => null(), y(:) => null(), m(:) => null()
  end type spline
contains
  subroutine spline_build(s, x, y)
    type(spline), intent(inout) :: s
    real(wp), intent(in) :: x(:), y(:)
    real(wp), allocatable :: a(:), b(:), c(:), d(:), h(:)
    integer :: n, i
    n = size(x)
    s%n = n
    allocate (s%x(n), s%y(n), s%m(n))
    s%x = x; s%y = y
    allocate (a(n-2), b(n-2), c(n-2), d(n-2), h(n-1))
    h = x(2:n) - x(1:n-1)
    do i = 1, n-2
      a(i) = h(i)
      b(i) = 2.0_wp*(h(i) + h(i+1))
      c(i) = h(i+1)
      d(i) = 6.0_wp*((y(i+2)-y(i+1))/h(i+1) - (y(i+1)-y(i))/h(i))
    end do
    s%m(1) = 0.0_wp; s%m(n) = 0.0_wp
    call thomas(a, b, c, d, s%m(2:n-1))
  end subroutine spline_build

  elemental function seval_one(xv, x1, x2, y1, y2, m1, m2) result(v)
    real(wp), intent(in) :: xv, x1, x2, y1, y2, m1, m2
    real(wp) :: v, h, t, u
    h = x2 - x1
    t = (xv - x1)/h
    u = 1.0_wp - t
    v = u*y1 + t*y2 + ((u**3 - u)*m1 + (t**3 - t)*m2)*h*h/6.0_wp
  end function seval_one

  function spline_eval(s, xv) result(v)
    type(spline), intent(in) :: s
    real(wp), intent(in) :: xv
    real(wp) :: v
    integer :: lo, hi, mid
    lo = 1; hi = s%n
    do while (hi - lo > 1)
      mid = (lo + hi)/2
      if (s%x(mid) > xv) then
        hi = mid
      else
        lo = mid
      end if
    end do
    v = seval_one(xv, s%x(lo), s%x(hi), s%y(lo), s%y(hi), s%m(lo), s%m(hi))
  end function spline_eval
end module spline_m

program spline_test
  use spline_m
  implicit none
  integer, parameter :: n = 11
  real(wp) :: x(n), y(n), xs(5), err, a(4,4), l(4,4), b(4), sol(4)
  type(spline) :: s
  integer :: i, info
  x = (/ (real(i-1, wp)*0.1_wp*3.14159265358979_wp, i = 1, n) /)
  y = sin(x)
  call spline_build(s, x, y)
  xs = (/ 0.05_wp, 0.5_wp, 1.0_wp, 2.2_wp, 3.0_wp /)
  do i = 1, size(xs)
    err = spline_eval(s, xs(i)) - sin(xs(i))
    write (*, '(f6.2, f12.7, l3)') xs(i), spline_eval(s, xs(i)), abs(err) < 2.0e-3_wp
  end do
  write (*, '(a, 3f10.5)') 'moments 2..4:', s%m(2:4)
  a = reshape((/ 4.0_wp, 12.0_wp, -16.0_wp, 2.0_wp, &
                12.0_wp, 37.0_wp, -43.0_wp, 3.0_wp, &
               -16.0_wp, -43.0_wp, 98.0_wp, 5.0_wp, &
                 2.0_wp, 3.0_wp, 5.0_wp, 122.0_wp /), (/ 4, 4 /))
  call cholesky(a, l, info)
  write (*, '(a, i2)') 'info =', info
  do i = 1, 4
    write (*, '(4f10.5)') l(i, :)
  end do
  write (*, '(a, l2)') 'resid small:', 1.0e-12_wp > maxval(abs(matmul(l, transpose(l)) - a))
  b = matmul(a, (/ 1.0_wp, -2.0_wp, 0.5_wp, 3.0_wp /))
  sol = chol_solve(l, b)
  write (*, '(a, 4f9.4)') 'solution:', sol
  a(4,4) = -100.0_wp
  call cholesky(a, l, info)
  write (*, '(a, i2)') 'indefinite info =', info
  deallocate (s%x, s%y, s%m)
end program spline_test
