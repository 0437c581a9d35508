program io_user_inquire_units
  implicit none
  integer :: ios, num, rl, nr, i, k
  logical :: ex, op, nmd
  character(len=64) :: nm
  character(len=12) :: acc, frm, seq, dir, blk, dlm, pad, act, rd, wr, rw
  ! a unit that is not connected
  inquire (unit=33, opened=op, exist=ex, number=num)
  print '(a,2l2)', 'unit 33 opened/exists', op, ex
  ! a file that does not exist
  inquire (file='um_no_such_file.dat', exist=ex, opened=op, number=num)
  print '(a,2l2,i4)', 'missing file', ex, op, num
  ! STATUS='NEW' on a new file, then again on the same file
  open (33, file='um_inq.dat', status='new', iostat=ios)
  print '(a,i0)', 'new ios ', ios
  write (33, '(a)') 'first line'
  close (33)
  open (33, file='um_inq.dat', status='new', iostat=ios)
  print '(a,l2)', 'new on existing fails', ios > 0
  open (33, file='um_inq.dat', status='new', err=10)
  print '(a)', 'no error?'
10 continue
  print '(a)', 'err branch taken'
  ! everything about a formatted sequential connection
  open (33, file='um_inq.dat', status='old', position='append', delim='quote', &
        blank='zero', action='readwrite')
  inquire (33, exist=ex, opened=op, number=num, named=nmd, name=nm, access=acc, &
           sequential=seq, direct=dir, form=frm, blank=blk, delim=dlm, pad=pad, &
           action=act, read=rd, write=wr, readwrite=rw)
  print '(a,3l2,i4)', 'ex op named num', ex, op, nmd, num
  print '(a)', trim(nm(index(nm, 'um_inq'):))
  print '(5(1x,a))', trim(acc), trim(seq), trim(dir), trim(frm), trim(blk)
  print '(6(1x,a))', trim(dlm), trim(pad), trim(act), trim(rd), trim(wr), trim(rw)
  write (33, *) 'quoted', 12
  rewind (33)
  read (33, '(a)') nm
  read (33, '(a)') nm
  print '(a)', trim(nm)
  ! BLANK='ZERO' turns blanks in a numeric field into zeros
  rewind (33)
  write (33, '(a)') ' 1 2 '
  rewind (33)
  read (33, '(i5)') k
  print '(a,i0)', 'blank zero ', k
  close (33)
  ! same unit, other connection properties; INQUIRE by name
  open (33, file='um_inq.dat', status='old', action='read', blank='null')
  inquire (file='um_inq.dat', number=num, action=act, blank=blk, opened=op)
  print '(a,i4,1x,a,1x,a,l2)', 'by name', num, trim(act), trim(blk), op
  read (33, '(i5)') k
  print '(a,i0)', 'blank null ', k
  write (33, '(a)', iostat=ios) 'x'
  print '(a,l2)', 'write on read-only fails', ios > 0
  close (33, status='delete')
  inquire (file='um_inq.dat', exist=ex)
  print '(a,l2)', 'deleted', .not. ex
  ! direct access: RECL and NEXTREC as records are written
  open (34, file='um_inq2.dat', access='direct', recl=8, form='formatted', status='replace')
  do i = 1, 3
     write (34, '(i8)', rec=2*i) i
     inquire (34, nextrec=nr, recl=rl)
     print '(a,i0,a,i0)', 'nextrec ', nr, ' recl ', rl
  end do
  inquire (34, sequential=seq, direct=dir, access=acc)
  print '(3(1x,a))', trim(seq), trim(dir), trim(acc)
  close (34, status='delete')
  ! CLOSE of a unit that is not connected is allowed
  close (35, iostat=ios)
  print '(a,i0)', 'close unconnected ios ', ios
  ! an OPEN with a bad specifier value
  rw = 'maybe'
  open (36, file='um_inq3.dat', status=rw, iostat=ios)
  print '(a,l2)', 'bad status fails', ios > 0
  rw = 'sideways'
  open (36, file='um_inq3.dat', access=rw, iostat=ios)
  print '(a,l2)', 'bad access fails', ios > 0
end program io_user_inquire_units
