! NINT and ANINT of REAL(4) and REAL(8) under SSE2: halves away from zero,
! values one below a half, odd values where x + 0.5 would round to even,
! zeros of both signs, the bounds of INTEGER(4); REAL(8) of INTEGER(8)
! values that need more than 53 bits.
program nint_halves
  implicit none
  real(4) :: a(20), x
  real(8) :: b(17), y
  integer(8) :: m(10)
  integer :: k
  call values(a, b, m)
  do k = 1, size(a)
    x = anint(a(k))
    print '(i3, es18.9, f6.1, i12)', k, x, sign(1.0, x), nint(a(k))
  end do
  do k = 1, size(b)
    y = anint(b(k))
    if (b(k) > -2147483648.5d0 .and. b(k) < 2147483647.5d0) then
      print '(i3, es26.17, f6.1, i12)', k, y, sign(1.0d0, y), nint(b(k))
    else
      print '(i3, es26.17, f6.1)', k, y, sign(1.0d0, y)
    end if
  end do
  do k = 1, 400
    x = (k - 200) * 0.25 + 0.125 * mod(k, 3)
    y = (k - 200) * 0.5d0 - 0.25d0 * mod(k, 5)
    write (*, '(2i5)', advance='no') nint(x), nint(y)
    if (mod(k, 10) == 0) print *
  end do
  do k = 1, size(m)
    print '(i3, es26.17)', k, real(m(k), 8)
  end do
contains
  subroutine values(p, q, n)
    real(4), intent(out) :: p(:)
    real(8), intent(out) :: q(:)
    integer(8), intent(out) :: n(:)
    p = (/0.49999997, -0.49999997, 0.5, -0.5, 2.5, -2.5, 8388609.0, -8388609.0, 8388607.5, &
          -8388607.5, 16777215.0, 2147483520.0, -2147483648.0, 0.0, -0.0, 1.0e-30, -1.0e-30, &
          2.0e9, -2.0e9, 4194303.5/)
    q = (/0.49999999999999994d0, -0.49999999999999994d0, 2.5d0, -2.5d0, -2147483647.5d0, &
          2147483646.5d0, -2147483648.4d0, 4503599627370497.0d0, 4503599627370495.5d0, &
          -4503599627370495.5d0, 0.0d0, -0.0d0, 1.0d-300, -1.0d-300, 2147483647.0d0, &
          -2147483647.4d0, 1073741823.5d0/)
    n = (/9007199254740993_8, -9007199254740993_8, 9223372036854775807_8, -9223372036854775807_8 - 1_8, &
          4294967295_8, -4294967296_8, 36028797018963971_8, -1_8, 0_8, 1234567890123456789_8/)
  end subroutine values
end program nint_halves
