! The AND, OR and XOR function forms: INTEGER arguments of several kinds,
! nested references, typeless constants, initialization expressions and
! (elementally) arrays, as IAND, IOR and IEOR compute them.
program and_or_xor_functions
  implicit none
  integer :: k, m, v(4)
  integer(2) :: h
  integer(8) :: q
  integer, parameter :: c = and(12, 10) + or(1, 2) * 100 + xor(7, 2) * 10000
  k = 12; m = 10
  print *, and(k, 5), or(k, 5), xor(k, m)
  print *, and(k, m) + or(k, m), xor(xor(k, m), m)
  h = 255_2
  print *, and(h, 15_2), or(h, 256_2), xor(h, 1_2)
  q = 2_8**40 + 3
  print *, and(q, 7_8), or(q, 4_8), xor(q, q)
  print *, c
  print *, and(-1, z'0f'), or(k, b'11'), xor(z'ff', 255)
  v = (/ 1, 2, 3, 4 /)
  print *, and(v, 1), or(v, 8), xor(v, k)
end program
