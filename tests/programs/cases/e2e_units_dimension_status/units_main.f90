program units_check
  use units_mod
  implicit none
  type(quantity) :: dist(4), t, v, a, f, m, e, zero, w(3)
  real(8) :: r
  integer :: i
  logical :: ok
  dist = (/ (qty(10d0*i, m=1), i = 1, 4) /)
  t = qty(2.5d0, s=1)
  m = qty(3d0, kg=1)
  v = dist(4) / t
  call show('velocity', v)
  a = v / t
  call show('accel', a)
  f = m * a
  call show('force', f)
  e = f * dist(2)
  call show('energy', e)
  print '(a,i0)', 'status after physics: ', last_status()
  ! elemental product over an array
  w = dist(1:3) * dist(2:4)
  do i = 1, 3
     call show('area', w(i))
  end do
  ! sum with a loop, negation and scaling both ways
  t = qty(0d0, m=1)
  do i = 1, size(dist)
     t = t + dist(i)
  end do
  call show('sum', t)
  call show('neg', -t)
  call show('half', 0.5d0 * t)
  call show('twice', t * 2d0)
  ! comparisons
  ok = dist(1) < dist(2)
  print '(a,l1,1x,a,l1)', 'lt ', ok, 'eq ', (dist(1) * 2d0 == dist(2))
  print '(a,i0)', 'status: ', last_status()
  ! dimension mismatches
  t = dist(1) + m
  print '(a,i0)', 'add m+kg status: ', last_status()
  call reset_status()
  ok = m < dist(1)
  print '(a,i0)', 'lt kg<m status: ', last_status()
  call reset_status()
  t = m - qty(1d0, s=1)
  print '(a,i0)', 'sub status: ', last_status()
  call reset_status()
  zero = 0d0
  t = m / zero
  print '(a,i0)', 'div zero status: ', last_status()
  call reset_status()
  ! generic assignment both directions
  r = dist(3) / dist(1)
  print '(a,f8.3,a,i0)', 'ratio ', r, ' status ', last_status()
  r = v
  print '(a,f8.3,a,i0)', 'v as real ', r, ' status ', last_status()
  call reset_status()
  t = 7.25d0
  call show('scalar', t)
  print '(a,3i3)', 'dims ', t%dim
end program units_check
