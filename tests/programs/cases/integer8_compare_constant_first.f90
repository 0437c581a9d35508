! INTEGER(8) relations whose first operand is a constant, kept as LOGICAL
! values (not branches): the constant's halves are compared from registers.
program i8cmpconst
  implicit none
  integer(8) :: k8, i8a(3)
  logical :: l(6)
  k8 = -89448_8
  i8a = (/ 3_8, -5000000000_8, 5000000000_8 /)
  l(1) = (2 > k8)
  l(2) = (2_8 < k8)
  l(3) = (-2 >= i8a(1))
  l(4) = (4000000000_8 > i8a(3))
  l(5) = (-4000000000_8 <= i8a(2))
  l(6) = (3 <= i8a(1))
  write (*, '(6(1X, L1))') l
  write (*, '(2(1X, I0))') merge(1, 2, 2_8 > k8), merge(1, 2, -3_8 > i8a(2))
end program i8cmpconst
