! For a processor without conditional moves, MAX and MIN are calls of the
! run-time entries at -O0 (which take their operands by reference) and
! compares and branches above it; both choose A for equal values.
program max_min_pentium_calls
  integer(1) :: i1, j1
  integer(2) :: i2, j2
  integer :: i4, j4
  integer(8) :: i8, j8
  real :: r4, s4, p, n
  real(8) :: r8, s8
  real(16) :: r16, s16
  character(len=40) :: src = '0.0 -0.0'
  read (src, *) p, n
  ! Input of -0.0 gives +0.0: the negative zero comes from negation.
  n = -p
  i1 = -5; j1 = 7; i2 = 300; j2 = -300; i4 = -70000; j4 = 12
  i8 = 5000000000_8; j8 = -2_8; r4 = 1.5; s4 = -2.25; r8 = -1d10; s8 = 3d0
  r16 = 2.5_16; s16 = -0.5_16
  print '(4I12)', max(i1, j1), min(i1, j1), max(i2, j2), min(i2, j2)
  print '(4I12)', max(i4, j4), min(i4, j4), max(i4, j4, 99), min(j4, i4, -99)
  print '(2I12)', max(i8, j8), min(i8, j8)
  print '(4F12.3)', max(r4, s4), min(r4, s4), amax1(s4, r4, 0.5), amin1(s4, r4, -3.0)
  print '(4F12.3)', max(r8, s8), min(r8, s8), max(s8, r8), min(s8, r8)
  print '(2F12.3)', max(r16, s16), min(r16, s16)
  print '(4F5.1)', max(p, n), max(n, p), min(p, n), min(n, p)
end program
