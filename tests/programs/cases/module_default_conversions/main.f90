program main
  use kinds, only: dp
  use stats
  use settings_mod
  use shapes, only: circle, area, areas, cnt => nsamples
  implicit none
  type(accumulator) :: a, b, c
  type(circle) :: cs(4)
  real(dp) :: tot
  integer :: i
  type(settings) :: opt
  call add(a, (/ 1.0_dp, 2.0_dp, 3.0_dp, 4.0_dp /))
  call add(a, 10)
  call add(b, 2.5_dp)
  call add(b, (/ (real(i, dp), i = 5, 9) /))
  c = a .merge. b
  print '(3f12.5)', mean(a), mean(b), mean(c)
  print '(3f12.5)', variance(a), variance(b), variance(c)
  print '(2i6)', nsamples, cnt
  cs(2)%r = 2; cs(3)%r = 0.5_dp; cs(4) = circle(3)
  tot = 0
  do i = 1, 4
     tot = tot + area(cs(i))
  end do
  print '(f12.5)', tot
  print '(2f12.5)', mean(areas), variance(areas)
  print '(2i6)', nsamples, cnt
  call reset(a)
  print '(f12.5)', mean(a)
  print '(4f10.4,i5,3f8.3)', opt%tol, opt%scale, opt%maxit, opt%shift, opt%ratio
end program
