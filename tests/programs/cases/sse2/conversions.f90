! Conversions under SSE2: REAL(4)<->REAL(8), INTEGER(1)/(2)/(4)/(8) to and
! from REAL, INT (truncation) and NINT (halves away from zero).
program sse2_conversions
  implicit none
  real(4) :: a(8)
  real(8) :: b(8)
  integer(1) :: i1(4), j1
  integer(2) :: i2(4), j2
  integer(4) :: i4
  integer(8) :: i8(3)
  integer :: k
  call values(a, b, i1, i2, i8)
  do k = 1, 8
    print '(i3, 2es26.16)', k, real(a(k), 8), real(b(k), 4)
  end do
  do k = 1, 8
    print '(i3, 4i12)', k, int(a(k)), int(b(k)), nint(a(k)), nint(b(k))
  end do
  do k = 1, 4
    j1 = int(a(k), 1)
    j2 = int(b(k), 2)
    print '(i3, 2i6, 2f12.2, 2i6)', k, j1, j2, real(i1(k)), real(i2(k), 8), &
        nint(a(k), 1), nint(b(k), 2)
  end do
  b(8) = 3.0d12
  do k = 1, 3
    i4 = int(b(min(k, 2) + 5))
    print '(i3, i12, 2es26.16, 2i22)', k, i4, real(i8(k), 4), real(i8(k), 8), &
        int(b(k + 5), 8), nint(b(k + 5), 8)
  end do
contains
  subroutine values(x, y, m1, m2, m8)
    real(4), intent(out) :: x(8)
    real(8), intent(out) :: y(8)
    integer(1), intent(out) :: m1(4)
    integer(2), intent(out) :: m2(4)
    integer(8), intent(out) :: m8(3)
    x = (/2.5, -2.5, 0.5, -1.75, 3.49999976, 1.0e9, -2.1e9, 16777217.0/)
    y = (/2.5d0, -2.5d0, -0.5d0, 1.2345678901234567d0, 0.1d0, 2147483647.4d0, -2147483648.4d0, -1.5d0/)
    m1 = (/int(-128, 1), 127_1, -1_1, 7_1/)
    m2 = (/int(-32768, 2), 32767_2, -300_2, 12345_2/)
    m8 = (/-9007199254740993_8, 123456789012345_8, 4611686018427387905_8/)
  end subroutine values
end program sse2_conversions
