! The intrinsic subroutines: RANDOM_SEED and RANDOM_NUMBER (one seed, one
! sequence), DATE_AND_TIME, SYSTEM_CLOCK and CPU_TIME (the forms of their
! values), MVBITS of each integer kind.
program intrinsic_subroutines
  implicit none
  integer :: n, i, c, r, m
  integer :: seed(1), got(1)
  real(8) :: x(5), y(5), s, u
  real :: f
  logical :: same, inside, ok(3)
  character(8) :: d
  character(10) :: t
  character(5) :: z
  character(12) :: dd
  integer :: v(8)
  real :: t0, t1
  integer :: i4, j4
  integer(2) :: i2, j2
  integer(8) :: i8, j8

  call random_seed(size=n)
  print '(a,i3)', 'seed size', n
  seed(1) = 4711
  call random_seed(put=seed)
  call random_seed(get=got)
  print '(a,i8)', 'seed back', got(1)
  call random_seed(put=seed)
  call random_number(x)
  call random_number(s)
  call random_seed(put=seed)
  call random_number(y)
  call random_number(u)
  same = .true.
  if (s /= u) same = .false.
  inside = .true.
  if (s < 0.0d0) inside = .false.
  if (s >= 1.0d0) inside = .false.
  do i = 1, 5
    if (x(i) /= y(i)) same = .false.
    if (x(i) < 0.0d0) inside = .false.
    if (x(i) >= 1.0d0) inside = .false.
  end do
  call random_number(f)
  if (f < 0.0) inside = .false.
  if (f >= 1.0) inside = .false.
  print '(a,2l2)', 'repeatable, in [0,1)', same, inside
  same = .true.
  do i = 2, 5
    if (x(i) == x(1)) same = .false.
  end do
  print '(a,l2)', 'values differ', same

  call date_and_time(d, t, z, v)
  ok(1) = .false.
  ok(2) = .false.
  ok(3) = .false.
  if (v(1) >= 2000) ok(1) = .true.
  if (v(2) >= 1) then
    if (v(2) <= 12) ok(2) = .true.
  end if
  if (v(3) >= 1) then
    if (v(3) <= 31) ok(3) = .true.
  end if
  print '(a,3l2)', 'date', ok(1), ok(2), ok(3)
  ok(1) = .false.
  ok(2) = .false.
  ok(3) = .false.
  if (t(7:7) == '.') ok(1) = .true.
  if (v(5) >= 0) then
    if (v(5) <= 23) ok(2) = .true.
  end if
  if (v(8) >= 0) then
    if (v(8) <= 999) ok(3) = .true.
  end if
  print '(a,3l2)', 'time', ok(1), ok(2), ok(3)
  ok(1) = z(1:1) == '+'
  if (z(1:1) == '-') ok(1) = .true.
  print '(a,l2)', 'zone', ok(1)
  call long_date(dd)
  print '(a,a,a)', 'long date [', dd(9:12), ']'

  call system_clock(c, r, m)
  ok(1) = r > 0
  ok(2) = .false.
  if (c >= 0) then
    if (c <= m) ok(2) = .true.
  end if
  print '(a,2l2)', 'clock', ok(1), ok(2)
  call cpu_time(t0)
  do i = 1, 100000
    u = u + 1.0d0
  end do
  call cpu_time(t1)
  ok(1) = .true.
  ok(2) = .true.
  if (t0 < 0.0) ok(1) = .false.
  if (t1 < t0) ok(2) = .false.
  print '(a,2l2)', 'cpu time', ok(1), ok(2)

  i4 = 7
  j4 = 0
  call mvbits(i4, 0, 2, j4, 30)
  print '(a,i12)', 'mvbits 4', j4
  j4 = 4097
  call mvbits(240, 4, 4, j4, 8)
  print '(a,i12)', 'mvbits 4', j4
  i2 = 255
  j2 = -32767
  call mvbits(i2, 0, 4, j2, 8)
  print '(a,i12)', 'mvbits 2', j2
  i8 = 15
  j8 = 1
  call mvbits(i8, 0, 4, j8, 60)
  print '(a,i21)', 'mvbits 8', j8
contains
  ! A DATE of run-time length: the eight digits, then blanks.
  subroutine long_date(text)
    character(*) :: text
    call date_and_time(text)
  end subroutine
end program
