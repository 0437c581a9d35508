! DIM and IBITS of INTEGER(8) constants at the ends of their range.
program constant_dim_ibits_overflow
  implicit none
  integer(8), parameter :: m = -9223372036854775807_8 - 1
  integer(8), parameter :: t = 9223372036854775807_8
  integer(8), parameter :: low = dim(m, 127_8)
  integer(8), parameter :: high = dim(t, -1_8)
  integer(8), parameter :: wide = ibits(1_8, t, t)
  integer, parameter :: fine = dim(5, -3) + ibits(12, 2, 2)
  print *, low, high, wide, fine
end program constant_dim_ibits_overflow
