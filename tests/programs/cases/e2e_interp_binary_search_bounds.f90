module table_search
  implicit none
  private
  public :: find_rec, find_iter, interp1, interp2
contains
  ! largest i in [lo,hi) with x(i) <= v, clamped to the ends
  recursive integer function find_rec(x, lb, v, lo, hi) result(k)
    integer, intent(in) :: lb, lo, hi
    real(8), intent(in) :: x(lb:), v
    integer :: mid
    if (hi - lo <= 1) then
       k = lo
       return
    end if
    mid = lo + (hi - lo) / 2
    if (v < x(mid)) then
       k = find_rec(x, lb, v, lo, mid)
    else
       k = find_rec(x, lb, v, mid, hi)
    end if
  end function find_rec
  integer function find_iter(x, v) result(k)
    real(8), intent(in) :: x(-3:)
    real(8), intent(in) :: v
    integer :: lo, hi, mid
    lo = lbound(x, 1)
    hi = ubound(x, 1)
    do while (hi - lo > 1)
       mid = (lo + hi) / 2
       if (v < x(mid)) then
          hi = mid
       else
          lo = mid
       end if
    end do
    k = lo
  end function find_iter
  real(8) function interp1(x, y, v)
    real(8), intent(in) :: x(-3:), y(-3:), v
    integer :: k
    real(8) :: t
    k = find_iter(x, v)
    t = (v - x(k)) / (x(k+1) - x(k))
    interp1 = (1d0 - t) * y(k) + t * y(k+1)
  end function interp1
  real(8) function interp2(gx, gy, z, u, w)
    real(8), intent(in) :: gx(0:), gy(-2:), z(0:, -2:), u, w
    integer :: i, j
    real(8) :: s, t
    i = find_rec(gx, 0, u, lbound(gx,1), ubound(gx,1))
    j = find_rec(gy, -2, w, lbound(gy,1), ubound(gy,1))
    s = (u - gx(i)) / (gx(i+1) - gx(i))
    t = (w - gy(j)) / (gy(j+1) - gy(j))
    interp2 = (1-s)*(1-t)*z(i,j) + s*(1-t)*z(i+1,j) + (1-s)*t*z(i,j+1) + s*t*z(i+1,j+1)
  end function interp2
end module table_search

program sparse_grid
  use table_search
  implicit none
  real(8) :: x(-3:5), y(-3:5)
  real(8) :: gx(0:4), gy(-2:3), z(0:4, -2:3)
  real(8) :: probes(7), v
  integer :: i, j, kr, ki, mism
  real(8), allocatable :: big(:)
  x = (/ -4d0, -2.5d0, -1d0, 0d0, 0.5d0, 2d0, 4d0, 7d0, 11d0 /)
  y = x**2 - 3d0*x
  probes = (/ -5d0, -4d0, -1.75d0, 0.25d0, 3.9d0, 7d0, 12d0 /)
  print '(a,2i4)', 'bounds ', lbound(x), ubound(x)
  do i = 1, size(probes)
     kr = find_rec(x, -3, probes(i), lbound(x,1), ubound(x,1))
     ki = find_iter(x, probes(i))
     v = interp1(x, y, probes(i))
     print '(f8.3,2i4,f12.5)', probes(i), kr, ki, v
  end do
  ! section with stride passed to a lower-bound dummy
  print '(a,i4)', 'strided find ', find_iter(x(-3:5:2), 3.0d0)
  gx = (/ (0.5d0 * i * i, i = 0, 4) /)
  gy = (/ (dble(j) + 0.25d0 * j * j, j = -2, 3) /)
  do j = -2, 3
     do i = 0, 4
        z(i, j) = gx(i) + 2d0 * gy(j)
     end do
  end do
  ! bilinear of a linear function is exact
  mism = 0
  do j = 1, 9
     do i = 1, 9
        v = interp2(gx, gy, z, 0.9d0 * i, -1.5d0 + 0.6d0 * j)
        if (abs(v - (0.9d0*i + 2d0*(-1.5d0 + 0.6d0*j))) > 1d-9) mism = mism + 1
     end do
  end do
  print '(a,i0)', 'bilinear mismatches ', mism
  print '(a,f10.5)', 'corner ', interp2(gx, gy, z, 8d0, 6.25d0)
  print '(a,f10.5)', 'middle ', interp2(gx, gy, z, 1.3d0, 0.7d0)
  ! large table: both searches agree on every node and midpoint
  allocate (big(-100:899))
  big = (/ (sqrt(dble(i + 101)), i = -100, 899) /)
  mism = 0
  do i = -100, 898
     if (find_rec(big, -100, big(i), -100, 899) /= i) mism = mism + 1
     v = 0.5d0 * (big(i) + big(i+1))
     if (find_rec(big, -100, v, -100, 899) /= find_iter(big, v) + lbound(big,1) + 3) mism = mism + 1
  end do
  print '(a,i0)', 'big mismatches ', mism
  print '(a,i0,1x,i0)', 'big ends ', find_iter(big, 0d0), find_iter(big, 1d9)
end program sparse_grid
