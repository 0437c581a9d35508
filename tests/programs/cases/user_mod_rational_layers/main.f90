program um_rat_main
  use um_ratbase, only: frac => rational, make, operator(+), operator(*), &
       operator(/), operator(-), operator(.inv.), operator(==), assignment(=), &
       as_real => to_real, rstr
  use um_ratmat, tr => trace
  implicit none
  type(frac) :: h(3,3), v(6), x, y
  integer :: k(3,3), i, j
  do j = 1, 3
     do i = 1, 3
        h(i,j) = make(1, i + j - 1)
        k(i,j) = 10*i + j
     end do
  end do
  print '(a,a)', 'trace h = ', trim(rstr(tr(h)))
  print '(a,i0)', 'trace k = ', tr(k)
  print '(a,a)', 'sum h   = ', trim(rstr(rsum(h)))
  print '(a,a)', 'sum row = ', trim(rstr(rsum(h(2,:))))
  v = (/ make(3,4), make(-1,2), make(5,6), make(2,-3), make(7,8), make(0,5) /)
  call show('before', v)
  call sort_rats(v)
  call show('sorted', v)
  call show('sect  ', v(2:6:2))
  x = make(2, 3)
  y = .inv. x * make(4, 9) + 1
  print '(a)', trim(rstr(y))
  print '(a)', trim(rstr(x / y - x))
  x = 7
  print '(a,l2)', trim(rstr(x)), x == make(14, 2)
  print '(f10.6)', as_real(make(1, 3), 1.0)
  print '(f18.15)', as_real(make(1, 3), 1.0d0)
end program um_rat_main
