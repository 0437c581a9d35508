! A REAL DO variable (a deleted feature, accepted without -v options):
! the trip count comes from the REAL parameters.
program real_do_variable
  real x
  integer n
  n = 0
  do x = 0.0, 1.0, 0.25
    n = n + 1
    print '(f5.2)', x
  end do
  print '(i3)', n
  do x = 1.0, 0.0
    n = n + 1
  end do
  print '(i3)', n
end
