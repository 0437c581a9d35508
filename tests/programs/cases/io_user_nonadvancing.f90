program io_user_nonadvancing
  implicit none
  character(len=12) :: rec(3)
  character(len=20) :: buf
  integer :: i, j, k, ios, sz, u, nr
  real :: x
  logical :: ex, op
  character(len=40) :: nm, acc, frm, pos
  rec = 'zzzzzzzzzzzz'
  write(rec,'(I4/I4,I4/"end")') 1, 2, 3
  do i = 1, 3
    print '(A,"|")', rec(i)
  end do
  rec(1) = '10 20'
  rec(2) = '30'
  rec(3) = '40 50 60'
  read(rec,*) i, j, k
  print *, i, j, k
  read(rec,'(I3/I3)') i, j
  print *, i, j
  write(rec,'(3(A,:))') 'abc', 'def'
  print '(A,"|")', rec
  write(rec,'(I2)') 1, 2
  print '(A,"|")', rec(1)
  u = 10; open(u, file='a1.tmp', status='replace', form='formatted', action='readwrite')
  write(u,'(A)') 'short'
  write(u,'(A)') 'a longer line here'
  write(u,'(I5)') 77
  rewind(u)
  buf = '#'
  read(u,'(A)',advance='no',size=sz,eor=10) buf
  print *, 'no eor?', sz
  goto 11
10 print '(A,I3,A,A,"|")', 'eor size', sz, ' buf=', trim(buf)
11 continue
  buf = '#'
  read(u,'(A4)',advance='no',size=sz,iostat=ios) buf
  print '(A,I3,I3,A,A,"|")', 'part', sz, ios, ' ', trim(buf)
  read(u,'(A4)',advance='no',size=sz,iostat=ios) buf
  print '(A,I3,I3,A,A,"|")', 'part', sz, ios, ' ', trim(buf)
  read(u,'(A12)',advance='no',size=sz,iostat=ios) buf
  print '(A,I3,L2,A,A,"|")', 'rest', sz, ios<0, ' ', trim(buf)
  read(u,'(I5)') i
  print *, i
  read(u,'(I5)',iostat=ios) i
  print *, 'eof', ios < 0
  backspace(u)
  backspace(u)
  read(u,'(I5)') i
  print *, 'after bs', i
  rewind(u)
  read(u,*)
  read(u,'(A)') buf
  print '(A)', trim(buf)
  endfile(u)
  rewind(u)
  nr = 0
  do
    read(u,'(A)',end=20) buf
    nr = nr + 1
  end do
20 print *, 'records', nr
  backspace(u)
  read(u,'(A)',iostat=ios) buf
  print *, 'after bs at end', ios < 0
  rewind(u)
  write(u,'(A)',advance='no') 'ab'
  write(u,'(A)',advance='no') 'cd'
  write(u,'(I3)') 5
  rewind(u)
  read(u,'(A)') buf
  print '(A,"|")', trim(buf)
  inquire(unit=u, opened=op, name=nm, access=acc, form=frm)
  print *, op, trim(nm), ' ', trim(acc), ' ', trim(frm)
  inquire(file='a1.tmp', exist=ex, opened=op, number=i)
  print *, ex, op, i == u
  close(u, status='delete')
  inquire(file='a1.tmp', exist=ex, opened=op, number=i)
  print *, ex, op, i
  inquire(unit=99, opened=op, exist=ex)
  print *, 'u99', op, ex
  open(11, file='a1d.tmp', access='direct', recl=8, form='formatted', status='replace')
  write(11,'(I8)',rec=3) 33
  write(11,'(I8)',rec=1) 11
  inquire(11, nextrec=i, recl=j, access=acc, form=frm)
  print *, i, j, trim(acc), ' ', trim(frm)
  read(11,'(I8)',rec=3) k
  print *, k
  close(11, status='delete')
  x = 0
  buf = '1.5x'
  read(buf,'(F4.1)',iostat=ios) x
  print *, 'bad real', ios > 0
  read(buf,'(F4.1)',err=30) x
  print *, 'no err'
30 print *, 'err branch'
end program
