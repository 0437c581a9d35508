program io_errors
  implicit none
  integer :: ios, i, j, rl, n
  real :: r(4)
  character(len=10) :: s
  logical :: ex, od
  open(50, file='missing_file.dat', status='old', iostat=ios)
  print '(a,l1)', 'open missing fails ', ios > 0
  inquire(file='missing_file.dat', exist=ex)
  print '(a,l1)', 'exists ', ex
  open(51, file='short.bin', form='unformatted', status='replace')
  write(51) 1, 2
  write(51) 3.0
  rewind(51)
  read(51, iostat=ios) i, j, n
  print '(a,l1,2i3)', 'record too short fails ', ios > 0, i, j
  read(51, iostat=ios) r(1)
  print '(a,l1,f5.1)', 'next record ', ios == 0, r(1)
  read(51, iostat=ios) r(1)
  print '(a,l1)', 'then end ', ios < 0
  backspace(51)
  write(51) 4, 5, 6
  rewind(51)
  n = 0
  do
    read(51, iostat=ios)
    if (ios /= 0) exit
    n = n + 1
  end do
  print '(a,i0)', 'records after append ', n
  close(51, status='delete')
  inquire(iolength=rl) r
  open(52, file='dir.bin', access='direct', form='unformatted', recl=rl, status='replace')
  write(52, rec=3) (/ 1.0, 2.0, 3.0, 4.0 /)
  read(52, rec=3, iostat=ios) r
  print '(a,l1,4f4.1)', 'rec 3 ', ios == 0, r
  write(52, rec=1, iostat=ios) (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  print '(a,l1)', 'too long a record fails ', ios > 0
  inquire(unit=52, opened=od, recl=n)
  print '(a,l1,l2)', 'opened ', od, n == rl
  close(52, status='delete')
  open(53, file='text.txt', status='replace')
  write(53, '(a)') 'line one', '12x4', '  7'
  rewind(53)
  read(53, '(a)') s
  read(53, '(i4)', iostat=ios) i
  print '(a,a,a,l1)', 'text ', trim(s), ' bad int ', ios > 0
  read(53, *, iostat=ios) i
  print '(a,l1,i3)', 'list int ', ios == 0, i
  read(53, *, iostat=ios) i
  print '(a,l1)', 'eof ', ios < 0
  close(53, status='delete')
  write(s, '(i3)', iostat=ios) 12345
  print '(a,a,a,l1)', 'stars "', s(1:3), '" ', ios == 0
  write(s, '(a,a)', iostat=ios) 'abcdefgh', 'ijklmnop'
  print '(a,l1)', 'internal overflow fails ', ios > 0
  read(s(1:3), '(i3)', iostat=ios) i
  print '(a,l1)', 'read stars fails ', ios > 0
end program io_errors
