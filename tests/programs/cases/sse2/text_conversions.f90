! The code of conversions between REAL(4) and REAL(8), INTEGER(1) and
! INTEGER(2) and REAL, INT, and INTEGER(8) to REAL(8): no x87 instruction.
subroutine widen(a, b, c, d)
  real(4) :: a, d
  real(8) :: b, c
  c = a * 2.0
  d = b * 2.0d0
end subroutine widen
subroutine small(i1, i2, a, b, j1, j2)
  integer(1) :: i1, j1
  integer(2) :: i2, j2
  real(4) :: a
  real(8) :: b
  a = i1 + 1.0
  b = i2 + 1.0d0
  j1 = a * 3.0
  j2 = b * 3.0d0
end subroutine small
subroutine wide8(k, b, i, j)
  integer(8) :: k
  real(8) :: b
  integer :: i, j
  b = k * 2.0d0
  i = int(b * 3.0d0)
  j = int(real(b, 4))
end subroutine wide8
