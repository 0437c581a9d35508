! Subscripts that are INTEGER(8) sums of elements of INTEGER(8) arrays:
! the element's own subscript is not taken as part of the outer index.
program i8indexsum
  implicit none
  type tp
    integer :: k
    integer :: v(3)
  end type tp
  type(tp) :: s1, sa(4)
  integer :: ia(6), i, j
  integer(8) :: i8a(6)
  ia = (/ 1, 2, 3, 4, 5, 6 /)
  i8a = (/ 10_8, 1_8, 4_8, 0_8, 50_8, 2_8 /)
  do i = 1, 4
    sa(i)%k = i
    sa(i)%v = 10 * i
  end do
  i = 3
  j = ia(1 + i8a(3))
  write (*, '(4(1X, I0))') j, ia(i8a(2) + 1), ia(i8a(i) - 1), ia(2 * i8a(6))
  ia(i8a(4) + 2) = -7
  s1 = sa(1 + mod(abs(i8a(3)), 4_8))
  write (*, '(10(1X, I0))') s1%k, s1%v, sa(i8a(6) + 1)%k, ia
end program i8indexsum
