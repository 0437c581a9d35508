! SCALE and SET_EXPONENT of an INTEGER(8) I past the INTEGER(4) range give
! the overflow or zero of the kind, not the result of I's low 32 bits;
! constants, variables and array elements alike.
program scale_integer8_exponent
  real(8) :: x, v(3)
  real :: s
  real(16) :: q
  integer(8) :: k, ka(3)
  x = 1.5d0; s = 1.5; q = 1.5_16; k = 2_8**32 + 1
  ka = (/ 2_8**32 + 1, -2_8**32 - 3, 3_8 /)
  v = 1.0d0
  print *, scale(x, k), scale(x, -k), scale(s, k), scale(q, k), scale(q, -k)
  print *, set_exponent(x, k), set_exponent(x, -k), set_exponent(s, -k)
  print *, scale(1.5d0, 2_8**32 + 1), scale(1.5d0, -4294967293_8), scale(x, 3_8)
  print *, scale(v, ka)
  print *, scale(x, 4000_8), scale(x, -4000_8), set_exponent(s, -2_8)
end program
