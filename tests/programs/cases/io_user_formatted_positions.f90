program io_user_formatted_positions
  implicit none
  integer, parameter :: u = 40, v = 41
  integer :: i, n, ios, k, rl, nr
  real :: x
  character(len=12) :: w
  character(len=20) :: seq, dir, fmtd, unf, act
  ! formatted direct access
  open (v, file='um_fdir.txt', access='direct', form='formatted', recl=16, status='replace')
  do i = 4, 1, -1
     write (v, '(i4,f8.2,a4)', rec=i) i, i*2.5, 'ab'//achar(64+i)
  end do
  inquire (v, recl=rl, nextrec=nr, sequential=seq, direct=dir, formatted=fmtd, unformatted=unf)
  print '(a,i0,a,i0)', 'recl ', rl, ' nextrec ', nr
  print '(4(1x,a))', trim(seq), trim(dir), trim(fmtd), trim(unf)
  read (v, '(i4,f8.2,a4)', rec=3) n, x, w
  print '(i4,f8.2,1x,a)', n, x, trim(w)
  ! bad data in an integer field
  write (v, '(a)', rec=5) 'xx12'
  read (v, '(i4)', rec=5, iostat=ios) n
  print '(a,l2)', 'bad integer fails', ios > 0
  close (v, status='delete')
  ! formatted sequential: write, then walk with BACKSPACE
  open (u, file='um_fseq.txt', status='replace', action='readwrite')
  do i = 1, 5
     write (u, '(i3,1x,a)') i, repeat('*', i)
  end do
  inquire (u, action=act)
  print '(a)', trim(act)
  rewind (u)
  read (u, '(i3)') n
  read (u, '(i3)') n
  backspace (u)
  read (u, '(4x,a)') w
  print '(i3,1x,a)', n, trim(w)
  ! END= on reading past the last line
  k = 0
  do
     read (u, '(i3)', end=10) n
     k = k + 1
  end do
10 print '(a,i0)', 'lines after 2nd: ', k
  ! after end of file: BACKSPACE, then append a line
  backspace (u)
  write (u, '(a)') ' 99 tail'
  rewind (u)
  k = 0
  do
     read (u, '(i3)', iostat=ios) n
     if (ios /= 0) exit
     k = k + 1
  end do
  print '(a,i0,a,i0)', 'lines ', k, ' last ', n
  ! ENDFILE after the 3rd line truncates
  rewind (u)
  do i = 1, 3
     read (u, *)
  end do
  endfile (u)
  rewind (u)
  k = 0
  do
     read (u, '(a)', iostat=ios) w
     if (ios /= 0) exit
     k = k + 1
  end do
  print '(a,i0,1x,a)', 'after endfile ', k, trim(w)
  ! ERR= for a bad value, then the next read goes on
  rewind (u)
  write (u, '(a)') '  7'
  write (u, '(a)') 'abc'
  write (u, '(a)') ' 12'
  rewind (u)
  read (u, *) n
  read (u, *, err=20) n
  print '(a)', 'no error?'
20 read (u, *) k
  print '(a,i3,i3)', 'after err', n, k
  ! list-directed input that runs out of data on the line goes on
  rewind (u)
  write (u, '(a)') '1 2'
  write (u, '(a)') '3'
  write (u, '(a)') '4 5 6'
  rewind (u)
  read (u, *) i, n, k
  read (u, *) x
  print '(3i3,f5.1)', i, n, k, x
  read (u, *, iostat=ios) i
  print '(a,l2)', 'eof', ios < 0
  close (u, status='delete')
end program io_user_formatted_positions
