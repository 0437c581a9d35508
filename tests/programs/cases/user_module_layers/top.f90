program module_layers
  use units_middle, my_convert => convert
  use units_base, only: g0
  implicit none
  type(measure) :: m(3)
  real(rk) :: v(3)
  integer :: i
  character(len=20) :: text(3)
  v = (/ 1.0_rk, 2.5_rk, -4.0_rk /)
  write (*, '(a, 3f8.2)') 'doubled ', doubled(v)
  call set_scale(0.5_rk)
  write (*, '(a, 3f8.2)') 'after set_scale ', doubled(v)
  write (*, '(a, i3)') 'registered ', registered
  write (*, '(a, f10.5)') 'convert real ', my_convert(2.0_rk)
  write (*, '(a, f10.5)') 'convert factor ', my_convert(2.0_rk, factor=0.5_rk)
  write (*, '(a, i8)') 'convert integer ', my_convert(7)
  write (*, '(a, 3f10.4)') 'convert vector ', my_convert(v)
  write (*, '(a, f10.5)') 'g0 ', g0
  m = (/ (measure(v(i) * 10.0_rk, 'kg'), i = 1, 3) /)
  do i = 1, 3
    text(i) = describe(m(i))
  end do
  write (*, '(3("[", a, "]"))') text
  call set_scale(3.0_rk)
  write (*, '(a, i3, 3f8.2)') 'again ', registered, doubled(m%value)
end program module_layers
