! A real literal below its kind's range is the smallest positive value
! of the kind (with warning 1102); one just inside stays as written.
program real_literal_underflow
  real :: x
  double precision :: d
  x = 1e-50
  d = 1d-400
  print *, x == tiny(x) * epsilon(x), x > 0.0
  print *, d == tiny(d) * epsilon(d), d > 0d0
  x = -1e-50
  print *, x < 0.0
  x = 1e-40
  print *, abs(x - 1e-40) == 0.0
end program
