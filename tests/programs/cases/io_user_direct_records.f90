program io_user_direct_records
  implicit none
  type rec
     integer :: id
     real(8) :: value
     character(len=6) :: label
     logical :: ok
  end type rec
  type(rec) :: r, rs(5)
  integer :: rl, ios, nrec, i, num
  logical :: ex, op
  character(len=40) :: nm, acc, fm
  integer, parameter :: u = 17
  inquire (iolength=rl) r
  print '(a,i0)', 'iolength rec = ', rl
  inquire (file='um_direct.dat', exist=ex)
  print '(a,l2)', 'exists before', ex
  open (u, file='um_direct.dat', access='direct', recl=rl, form='unformatted', &
        status='replace', iostat=ios)
  print '(a,i0)', 'open ios ', ios
  inquire (unit=u, recl=i, nextrec=nrec, opened=op, number=num, access=acc, form=fm)
  print '(a,i0,a,i0,a,l2,a,i0)', 'recl ', i, ' next ', nrec, ' opened', op, ' number ', num
  print '(a,1x,a)', trim(acc), trim(fm)
  do i = 1, 5
     rs(i) = rec(i*11, i*1.5d0, 'r'//achar(48+i), mod(i,2) == 1)
  end do
  ! write records out of order, leave record 4 unwritten
  write (u, rec=5) rs(5)
  write (u, rec=1) rs(1)
  write (u, rec=3) rs(3)
  inquire (unit=u, nextrec=nrec)
  print '(a,i0)', 'nextrec after rec 3: ', nrec
  write (u, rec=2) rs(2)%id, rs(2)%value
  ! read back in another order, whole and by parts
  read (u, rec=3) r
  print '(i4,f8.3,1x,a,l2)', r
  read (u, rec=1) r%id
  print '(i4)', r%id
  read (u, rec=5, iostat=ios) r
  print '(a,i0,i4,f8.3,1x,a,l2)', 'ios ', ios, r
  read (u, rec=2) i, r%value
  print '(i4,f8.3)', i, r%value
  inquire (unit=u, nextrec=nrec)
  print '(a,i0)', 'nextrec now: ', nrec
  ! a record past the last one written
  read (u, rec=9, iostat=ios) r
  print '(a,l2)', 'rec 9 fails', ios /= 0
  ! a record longer than RECL
  write (u, rec=4, iostat=ios) rs(4), rs(5)
  print '(a,l2)', 'too long fails', ios /= 0
  inquire (file='um_direct.dat', exist=ex, opened=op, number=num, name=nm)
  print '(a,l2,l2,i4,1x,a)', 'by file', ex, op, num, trim(nm(index(nm, 'um_direct'):))
  close (u)
  inquire (unit=u, opened=op)
  print '(a,l2)', 'opened after close', op
  inquire (file='um_direct.dat', opened=op, number=num)
  print '(a,l2,i4)', 'file after close', op, num
  ! reopen and update a record in place
  open (u, file='um_direct.dat', access='direct', recl=rl, form='unformatted', status='old')
  read (u, rec=3) r
  r%value = -r%value
  r%label = 'upd'
  write (u, rec=3) r
  read (u, rec=3) r
  print '(i4,f8.3,1x,a,l2)', r
  do i = 5, 1, -2
     read (u, rec=i) r
     print '(i4,f8.3,1x,a,l2)', r
  end do
  close (u, status='delete')
  inquire (file='um_direct.dat', exist=ex)
  print '(a,l2)', 'exists after delete', ex
end program io_user_direct_records
