! IF-selects: triangles and diamonds on INTEGER and REAL values, NaN
! compares, MAX-like loops, and arms with calls that stay branches.
module sel_counts
  integer :: ncalls = 0
contains
  subroutine bump(k)
    integer k
    ncalls = ncalls + 1
    k = k + 100
  end subroutine
end module

program if_selects
  use sel_counts
  implicit none
  integer :: i, n, a, b, x, y, m, k, lo, hi, s1, s2
  integer :: iv(12), jv(12)
  real :: ra, rb, rx, ry, big, rv(8)
  real(8) :: da, db, dx, dmax
  real(8) :: dv(8)
  real :: znan, zero
  logical :: l

  n = 12
  do i = 1, n
    iv(i) = mod(i * 37, 23) - 11
    jv(i) = mod(i * 17, 13) - 6
  end do

  ! Triangles on INTEGER.
  do i = 1, n
    a = iv(i); b = jv(i); x = 0; y = a + b
    if (a < b) x = y
    if (a >= b) x = x + 1
    k = i
    if (a == b) k = -k
    if (a /= b) k = k * 2
    print '(a,4i6)', 'tri', i, x, k, y
  end do

  ! Diamonds on INTEGER.
  do i = 1, n
    a = iv(i); b = jv(i)
    if (a <= b) then
      x = a - b
      y = a
    else
      x = b - a
      y = b
    end if
    if (a > b) then
      l = .true.
    else
      l = .false.
    end if
    print '(a,3i6,l3)', 'dia', i, x, y, l
  end do

  ! MAX-like and MIN-like branchy loops.
  m = -huge(m); lo = huge(lo); hi = -huge(hi)
  do i = 1, n
    if (iv(i) > m) m = iv(i)
    if (jv(i) < lo) lo = jv(i)
    if (iv(i) + jv(i) > hi) hi = iv(i) + jv(i)
  end do
  print '(a,3i8)', 'max', m, lo, hi

  ! Absolute values by branches.
  do i = 1, n
    if (iv(i) >= 0) then
      s1 = iv(i)
    else
      s1 = -iv(i)
    end if
    if (jv(i) > 0) then
      s2 = jv(i)
    else
      s2 = -jv(i)
    end if
    print '(a,3i6)', 'abs', i, s1, s2
  end do

  ! REAL selects, NaN compares included.
  zero = 0.0
  znan = zero / zero
  do i = 1, 8
    rv(i) = real(iv(i)) * 0.5
    dv(i) = real(jv(i), 8) * 0.25d0
  end do
  rv(3) = znan
  dv(5) = real(znan, 8)
  big = -1.0e30; dmax = -1.0d30
  do i = 1, 8
    ra = rv(i); rb = real(dv(i))
    rx = 1.0; ry = 2.0
    if (ra < rb) rx = ra
    if (ra >= rb) ry = rb
    if (rv(i) > big) big = rv(i)
    da = dv(i); db = real(rv(i), 8)
    dx = -5.0d0
    if (da <= db) then
      dx = da
    else
      dx = db
    end if
    if (dv(i) > dmax) dmax = dv(i)
    if (rx /= rx) then
      print '(a,i3,a,f8.3)', 'real', i, ' nan ', ry
    else
      print '(a,i3,2f8.3)', 'real', i, rx, ry
    end if
    if (dx /= dx) then
      print '(a,i3,a)', 'dbl ', i, ' nan'
    else
      print '(a,i3,f9.4)', 'dbl ', i, dx
    end if
  end do
  print '(a,f8.3,f9.4)', 'rmax', big, dmax
  ! A NaN compare: neither a < b nor a >= b holds.
  ra = znan; rb = 1.0; rx = 0.0; ry = 0.0
  if (ra < rb) rx = 1.0
  if (.not. (ra < rb)) ry = 1.0
  if (rb < ra) rx = rx + 2.0
  print '(a,2f5.1)', 'nan', rx, ry

  ! Arms with calls stay branches.
  ncalls = 0
  do i = 1, n
    k = i
    if (iv(i) < jv(i)) call bump(k)
    if (iv(i) > jv(i)) then
      call bump(k)
    else
      k = k - 1
    end if
    jv(i) = k
  end do
  print '(a,i4)', 'calls', ncalls
  print '(12i5)', jv

  ! Arms storing to two different elements, and to the same element.
  do i = 1, n
    iv(i) = 0
  end do
  do i = 1, n - 1
    if (mod(i, 3) == 0) then
      iv(i) = i
    else
      iv(i + 1) = -i
    end if
    if (mod(i, 2) == 0) then
      jv(i) = 7
    else
      jv(i) = 9
    end if
  end do
  print '(12i5)', iv
  print '(12i5)', jv
end program
