! INTEGER(8) shifts by one bit in a loop beside INTEGER(4) work that the
! scheduler may move: the carry from one half of the pair into the other
! is not overwritten in between (left shifts of a sum and of a difference,
! a logical right shift; locals on the stack under -Kauto).
program gs_i8_shift_carry
  implicit none
  integer :: i, a(32)
  integer(8) :: l, m, n
  do i = 1, 32
    a(i) = ieor(i * 2654435, ishft(i, 7))
  end do
  l = 0
  m = -1
  n = 0
  do i = 1, 32
    l = ishft(l, 1) + int(iand(a(i), 1), 8)
    l = ieor(l, ishftc(int(a(i), 8), 5))
    m = ishft(m, -1) + int(iand(a(i), 3), 8) * 4611686018427387904_8
    n = ishft(n, 1) - int(iand(a(i), 7), 8)
  end do
  print '(i22)', l
  print '(i22)', m
  print '(i22)', n
end program
