! ANINT and NINT of REAL(8) values just below a half and of odd whole
! numbers above 2**52, where x + 0.5 rounded to nearest would pass the
! next whole number.
program anint_nint_near_half
  implicit none
  real(8) :: d(6), r(6)
  real :: s(4)
  integer :: k
  d = (/ 0.49999999999999994d0, -0.49999999999999994d0, 4503599627370497.0d0, &
         -4503599627370497.0d0, 2.5d0, -1.5d0 /)
  s = (/ 0.49999997, -0.49999997, 8388609.0, -8388609.0 /)
  r = anint(d) + 0.0d0
  print '(3f22.1)', r
  print '(2i4)', nint(d(1:2)), nint(d(5:6))
  print '(2i22)', nint(d(3:4), 8)
  print '(2f12.1)', anint(s) + 0.0
  print '(4i10)', nint(s)
  do k = 1, 2
    print '(i3, f22.1)', nint(d(k)), anint(d(k + 2))
  end do
end program
