! A WHERE mask of another shape than the variable it controls, a scalar
! variable in a WHERE construct, and a nested mask of another shape.
program where_shape_errors
  implicit none
  real :: a(3), b(4), s
  a = 1
  b = 2
  where (a > 0) b = 1
  where (a > 0)
    s = 2
  end where
  where (a > 0)
    where (b > 1) a = 0
  end where
  print *, a, b, s
end program
