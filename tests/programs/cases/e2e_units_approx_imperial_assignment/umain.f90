program units_demo
  use umeas
  implicit none
  type(qty) :: dist, t, v, a, m, f, e, legs(4), total
  type(imperial_len) :: runway, back
  type(qty) :: conv
  integer :: i
  logical :: ok(5)

  dist = metres(1500.0_dp)
  t = seconds(120.0_dp)
  v = dist / t
  call show('speed', v)
  a = v / t
  call show('accel', a)
  m = kilograms(80.0_dp)
  f = m * a
  call show('force', f)
  e = f * dist
  call show('energy', e)
  call show('half e', 0.5_dp * e)
  call show('neg v', -v)
  call show('v*2', v * 2.0_dp)

  legs(1) = metres(400.0_dp)
  legs(2) = metres(250.5_dp)
  legs(3) = metres(1200.25_dp)
  legs(4) = metres(75.0_dp)
  total = metres(0.0_dp)
  do i = 1, size(legs)
     total = total + legs(i)
  end do
  call show('total', total)
  do i = 1, size(legs) - 1
     if (legs(i+1) < legs(i)) then
        print '(a,i2,a,i2)', 'leg', i + 1, ' shorter than leg', i
     end if
  end do

  runway = total
  print '(a,f12.4)', 'runway feet:', runway%feet
  conv = runway
  call show('back to m', conv)
  ok(1) = conv .approx. total
  ok(2) = conv == total
  ok(3) = total /= legs(1)
  ok(4) = dist .approx. t
  ok(5) = (legs(1) + legs(4)) .approx. metres(475.0_dp)
  print '(a,5l2)', 'checks:', ok
  approx_tol = 0.0_dp
  print '(a,l2)', 'strict approx:', conv .approx. total
  approx_tol = 1.0e-9_dp

  back = t
  print '(a,f8.2)', 'bad feet:', back%feet
  total = dist + t
  call show('mixed', total)
  if (v%d == dim3((/ 1, 0, -1 /))) print *, 'speed has m/s'
  if (.not. (a%d == v%d)) print *, 'accel differs from speed'
  ok(1) = t < dist
  print '(a,l2)', 'lt mixed:', ok(1)
end program units_demo
