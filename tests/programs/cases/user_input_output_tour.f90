program input_output_tour
  implicit none
  integer :: i, n, ios, vals(6), rec_len, u
  real(8) :: r(4), total
  complex(8) :: z
  logical :: flags(3)
  character(len=12) :: name, word
  character(len=40) :: line
  integer :: ia, ib
  real :: fa, fb
  namelist /params/ n, total, name, flags

  ! list-directed input with repeat counts, null values and a slash
  vals = -1
  read (*, *) vals
  write (*, '(a, 6i4)') 'repeat and nulls ', vals
  r = 0.0d0
  read (*, *) r
  write (*, '(a, 4f8.3)') 'slash stops ', r
  read (*, *) z, flags
  write (*, '(a, 2f7.2, 3l2)') 'complex logical ', z, flags
  read (*, *) name, word
  write (*, '(a, a, a, a, a)') '[', trim(name), '] [', trim(word), ']'
  ! formatted input: implied decimal, blanks, tabs of position
  read (*, '(i3, 1x, i3, f6.2, t20, f5.1)') ia, ib, fa, fb
  write (*, '(a, 2i5, 2f9.3)') 'formatted ', ia, ib, fa, fb
  read (*, '(bz, i5, bn, i5)') ia, ib
  write (*, '(a, 2i7)') 'bz bn ', ia, ib
  read (*, '(a)') line
  write (*, '(a, a, a)') '<', trim(line), '>'

  ! namelist through a scratch file
  n = 3
  total = 2.5d0
  name = 'gamma'
  flags = (/ .true., .false., .true. /)
  open (newunit_dummy(), status='scratch')
  u = 21
  open (u, status='scratch', form='formatted')
  write (u, nml=params)
  n = 0
  total = 0.0d0
  name = ''
  flags = .false.
  rewind (u)
  read (u, nml=params)
  write (*, '(a, i3, f6.2, 1x, a, 3l2)') 'namelist round trip ', n, total, trim(name), flags
  close (u)

  ! direct access file
  inquire (iolength=rec_len) vals
  open (22, status='scratch', access='direct', recl=rec_len, form='unformatted')
  do i = 1, 5
    vals = (/ (i * 10 + n, n = 1, 6) /)
    write (22, rec=i) vals
  end do
  read (22, rec=3) vals
  write (*, '(a, 6i4)') 'record 3 ', vals
  read (22, rec=5) vals
  write (*, '(a, 6i4)') 'record 5 ', vals
  read (22, rec=9, iostat=ios) vals
  write (*, '(a, l1)') 'missing record fails: ', ios /= 0
  close (22)

  ! sequential unformatted with backspace
  open (23, status='scratch', form='unformatted')
  do i = 1, 4
    write (23) i, real(i, 8) ** 2
  end do
  backspace (23)
  backspace (23)
  read (23) n, total
  write (*, '(a, i3, f8.2)') 'after backspace ', n, total
  rewind (23)
  n = 0
  do
    read (23, iostat=ios) i, total
    if (ios /= 0) exit
    n = n + 1
  end do
  write (*, '(a, i3, l2)') 'records until end ', n, ios < 0
  close (23)

  ! non-advancing output and input
  write (*, '(a)', advance='no') 'no'
  write (*, '(a)', advance='no') '-advance'
  write (*, '(a)') ' done'
  read (*, '(a5)', advance='no', iostat=ios) word
  write (*, '(a, a, a, i3)') 'partial [', trim(word), ']', ios
  read (*, '(a)', advance='no', size=n, iostat=ios) line
  write (*, '(a, i3, a, a, a, l2)') 'rest size', n, ' [', line(1:n), ']', ios < 0
  ! error handling: bad integer
  read (*, '(i4)', iostat=ios) n
  write (*, '(a, l1)') 'bad integer detected: ', ios > 0
  read (*, *, iostat=ios) n
  write (*, '(a, i3, a, i3)') 'after error ', ios, ' value ', n
  read (*, *, iostat=ios) n
  write (*, '(a, l1)') 'end of file: ', ios < 0
contains
  integer function newunit_dummy()
    newunit_dummy = 30
  end function newunit_dummy
end program input_output_tour
