! Under -NRtrap the INTEGER(8) division by zero, zero to a negative
! INTEGER(4) or INTEGER(8) power, a REAL zero to a negative power and a
! negative REAL base to a power that is not whole are numbered messages,
! each followed by the default result; INTEGER(8) overflow in SUM too.
program checks_integer_power_division
  integer :: k
  integer(8) :: j8, k8, v(2)
  real :: x, y, b
  k = 0
  j8 = 5
  k8 = 0
  x = 0.0
  y = -1.0
  b = -8.0
  v(1) = huge(j8)
  v(2) = 1
  print *, j8 / k8
  print *, k ** (-1)
  print *, k8 ** (-1_8)
  print *, x ** y
  print *, b ** (1.0 / 3.0)
  print *, sum(v)
  print *, j8 / 2_8, mod(j8, 3_8)
end program
