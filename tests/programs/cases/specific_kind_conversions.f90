! Specific names of a generic group given an argument of another type take
! the group's row of that type, with warning 2207: the generic's value.
program specific_kind_conversions
  implicit none
  real :: x
  double precision :: d
  x = -2.25; d = 7d0
  print '(f8.4)', dabs(x), dsqrt(6.25), amod(d, 4d0), dnint(x)
  print '(f8.4)', dsign(3.0, x), alog(d), dmax1(x, 1.5), sngl(x)
  print '(i4)', ifix(d), idint(x), idnint(x)
end program specific_kind_conversions
