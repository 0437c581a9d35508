! REAL(16) at its edges: INT and NINT near the INTEGER(8) limits, the model
! functions of zeros, subnormals and HUGE, and ES round trips of
! values at the ends of the range.
program real16_edge_values
  implicit none
  real(16), parameter :: t = tiny(1.0_16), d = t / 2.0_16**100, z = 0.0_16, h = huge(1.0_16)
  real(16) :: x(8), v(4), r(12), y
  integer :: i
  character(len=50) :: buf
  x = (/ 9223372036854775807.0_16, 9223372036854775806.5_16, -9223372036854775808.0_16, &
         -9223372036854775808.4_16, 9223372036854775806.49_16, -9223372036854775807.5_16, &
         4611686018427387903.5_16, -0.5_16 /)
  do i = 1, 8
    write (*, '(4i21)') int(x(i), 8), nint(x(i), 8), int(x(i) / 2, 8), nint(x(i) / 4, 8)
  end do
  write (*, '(4i12)') nint(-2147483648.4_16 + x(8) * 0), nint(2147483646.5_16 - x(8) * 0), &
       int(-2147483648.99_16 + x(8) * 0), nint(-2.5_16 + x(8) * 0)
  v = (/ t, d, z, h /)
  r = (/ fraction(v(2)), spacing(v(3)), spacing(v(2)), nearest(v(3), -1.0_16), nearest(v(4), 1.0_16), &
         rrspacing(v(2)), scale(v(2), 100), set_exponent(v(2), 0), nearest(v(2), -1.0_16), spacing(v(4)), &
         fraction(-v(3)), scale(v(1), -112) /)
  write (*, '(z32.32)') r
  write (*, '(4i7)') exponent(v(2)), exponent(v(3)), exponent(v(4)), exponent(-v(1))
  x = (/ 1.0_16 / 3.0_16, h, t, t / 2.0_16**111, -2.0_16 / 7.0_16, 0.1_16, h / 3.0_16**1000, &
         nearest(1.0_16, -1.0_16) /)
  do i = 1, 8
    write (buf, '(es45.35e4)') x(i)
    read (buf, '(es45.35e4)') y
    write (*, '(a, 1x, l1)') trim(buf), y == x(i)
  end do
end program
