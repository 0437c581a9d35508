program io_user_inquire
  implicit none
  integer :: ios, n, i, rl, nr
  logical :: ex, op, nmd
  character(len=60) :: nm, acc, frm, pos, act, seq, dir, fmtd, unf, blk, dlm, pad, rw
  open(20, file='q1.tmp', status='replace', form='formatted', recl=40, position='rewind', &
       action='write', blank='zero', delim='quote', pad='no')
  inquire(20, name=nm, access=acc, form=frm, recl=rl, position=pos, action=act, &
          sequential=seq, direct=dir, formatted=fmtd, unformatted=unf, blank=blk, delim=dlm, pad=pad, &
          readwrite=rw, named=nmd, number=n)
  print '(A)', trim(nm), trim(acc), trim(frm), trim(pos), trim(act), trim(seq), trim(dir), &
       trim(fmtd), trim(unf), trim(blk), trim(dlm), trim(pad), trim(rw)
  print *, rl, nmd, n
  write(20,'(A)') 'one'
  write(20,'(A)') 'two'
  write(20,'(A)') 'three'
  close(20)
  open(20, file='q1.tmp', status='old', position='append')
  inquire(20, position=pos, action=act, blank=blk, delim=dlm, pad=pad)
  print '(A)', trim(pos), trim(act), trim(blk), trim(dlm), trim(pad)
  write(20,'(A)') 'four'
  rewind(20)
  inquire(20, position=pos)
  print '(A)', trim(pos)
  read(20,'(A)') nm
  read(20,'(A)') nm
  endfile(20)
  rewind(20)
  nr = 0
  do
    read(20,'(A)',iostat=ios) nm
    if (ios /= 0) exit
    nr = nr + 1
    print '(A)', trim(nm)
  end do
  print *, 'eof', ios < 0, nr
  backspace(20)
  write(20,'(A)') 'new'
  rewind(20)
  do
    read(20,'(A)',end=5) nm
    print '(A)', trim(nm)
  end do
5 continue
  close(20)
  open(21, file='q1d.tmp', status='replace', access='direct', form='formatted', recl=4)
  write(21,'(A4)',rec=3) 'rec3'
  inquire(21, access=acc, recl=rl, nextrec=nr, sequential=seq, direct=dir)
  print '(A)', trim(acc), trim(seq), trim(dir)
  print *, rl, nr
  read(21,'(A3)',rec=3) nm
  print '(A)', trim(nm)
  inquire(21, nextrec=nr)
  print *, nr
  close(21, status='delete')
  open(21, file='q1.tmp', status='old')
  close(21, status='delete')
  inquire(file='q1.tmp', exist=ex, opened=op, number=n, named=nmd, access=acc, form=frm)
  print *, ex, op, n, nmd
  print '(A)', trim(acc), trim(frm)
  inquire(file='/nonexistent/dir/x', exist=ex)
  print *, ex
  open(22, status='scratch')
  inquire(22, named=nmd, access=acc, form=frm, opened=op)
  print *, nmd, op, trim(acc), ' ', trim(frm)
  write(22,*) 1, 2
  rewind(22)
  read(22,*) i, n
  print *, i, n
  close(22)
  open(23, file='q1b.tmp', status='new', iostat=ios)
  open(24, file='q1b.tmp', status='new', iostat=ios)
  print *, 'new exists ios', ios > 0
  close(23, status='delete')
  open(25, file='q1c.tmp', status='old', iostat=ios)
  print *, 'old missing ios', ios > 0
end program
