! The random-number service routines.
program service_random
  integer :: irand, iseed
  real :: rand, ran, zc_rnd, zc_rands, r
  print *, irand(1)
  print *, irand(0)
  print *, rand(1)
  iseed = 0
  r = ran(iseed)
  print *, iseed
  r = zc_rands(0.0)
  print *, zc_rnd()
end program
