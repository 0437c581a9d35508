! Debug fences after each block's first gen (and after every third
! conversion) keep the optimizer's work inside each block: the results stay.
subroutine mix(x, y, n, s, t)
  integer n, i
  real x(n), y(n), s
  integer t
  s = 0.0
  t = 0
  do i = 1, n
    y(i) = real(i) * 0.5 + x(i)
    if (y(i) > 2.0) then
      s = s + y(i)
    else
      t = t + int(y(i) * 10.0)
    end if
  end do
end subroutine mix

program mpa_a_block_fences
  implicit none
  real :: x(6) = (/ 0.25, 1.5, -0.75, 2.0, 0.0, 3.25 /)
  real :: y(6), s
  integer t
  call mix(x, y, 6, s, t)
  print '(6F7.2)', y
  print '(F8.2, I6)', s, t
end program mpa_a_block_fences
