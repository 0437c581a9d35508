program spline_demo
  use cubic_spline
  implicit none
  integer, parameter :: n = 9
  type(spline8) :: s8
  type(spline4) :: s4
  real(dp) :: x8(n), t8(7), v8(7), err
  real(sp) :: x4(n), t4(5)
  integer :: i
  x8 = (/ (0.5_dp*i*i/8.0_dp, i = 0, n-1) /)   ! non-uniform knots
  x4 = real(x8, sp)
  call build(s8, x8, sin(x8))
  call build(s4, x4, exp(-x4))
  t8 = (/ (0.1_dp + 0.55_dp*i, i = 0, 6) /)
  v8 = seval(s8, t8)
  write(*,'(a)') '     t      spline       sin       err'
  do i = 1, size(t8)
    write(*,'(f6.3,2f11.6,es11.2)') t8(i), v8(i), sin(t8(i)), abs(v8(i)-sin(t8(i)))
  end do
  err = maxval(abs(seval(s8, x8) - sin(x8)))
  write(*,'(a,l2)') 'knots reproduced:', err < 1.0e-14_dp
  t4 = (/ 0.25, 1.0, 1.75, 2.5, 3.5 /)
  write(*,'(5f9.5)') seval(s4, t4)
  write(*,'(5f9.5)') exp(-t4)
  write(*,'(a,f10.6)') 'second-derivative ends', s8%m(1) + s8%m(n)
  write(*,'(a,3f10.5)') 'moments 2..4', s8%m(2:4)
  write(*,'(a,i3,i3)') 'kinds', kind(seval(s4, 1.0)), kind(seval(s8, 1.0_dp))
  deallocate(s8%x, s8%y, s8%m, s4%x, s4%y, s4%m)
end program
