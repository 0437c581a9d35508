module um_samples
  implicit none
  type sample
     integer :: step
     real(8) :: t
     real :: v(3)
     character(len=3) :: code
  end type sample
end module um_samples

program io_user_unformatted_structs
  use um_samples
  implicit none
  type(sample) :: s(6), r(6), one
  integer :: i, ios, n, nrec, u
  logical :: op, ex
  character(len=30) :: nm
  u = 9
  do i = 1, 6
     s(i)%step = i
     s(i)%t = i * 0.125d0
     s(i)%v = (/ real(i), -real(i), real(i*i) /)
     write (s(i)%code, '(a,i2.2)') 'S', i
  end do
  open (u, status='scratch', form='unformatted')
  inquire (u, opened=op, name=nm)
  print '(a,l2)', 'scratch opened', op
  write (u) size(s), s
  write (u) s(2:6:2)
  write (u) s(1)%v, s(6)%code
  do i = 1, 3
     write (u) s(i)%step, s(i)%t
  end do
  rewind (u)
  read (u) n
  print '(a,i0)', 'count ', n
  backspace (u)
  read (u) n, r(1:n)
  print '(6i3)', r%step
  print '(6f7.3)', r%t
  print '(6(1x,a))', r%code
  print '(3f6.1)', r(5)%v
  r = sample(0, 0d0, 0.0, '---')
  read (u) r(1:3)
  print '(3(i3,f7.3,3f6.1,1x,a))', r(1:3)
  read (u) one%v, one%code
  print '(3f6.1,1x,a)', one%v, one%code
  nrec = 0
  do
     read (u, iostat=ios) one%step, one%t
     if (ios /= 0) exit
     nrec = nrec + 1
     print '(i3,f8.4)', one%step, one%t
  end do
  print '(a,i0,a,l2)', 'read ', nrec, ' then end', ios < 0
  ! go back two records and read again
  backspace (u)
  backspace (u)
  read (u) one%step
  print '(a,i0)', 'again ', one%step
  ! a structure read from a record holding only integers and reals is too long
  rewind (u)
  read (u)
  read (u)
  read (u, iostat=ios) one, one
  print '(a,l2)', 'too long for record', ios > 0
  close (u)
  inquire (u, opened=op)
  print '(a,l2)', 'closed', .not. op
  ! the same records on a named file, reopened and read in a second unit
  open (u, file='um_structs.bin', form='unformatted', status='replace')
  write (u) s
  close (u)
  inquire (file='um_structs.bin', exist=ex, opened=op)
  print '(a,2l2)', 'exists, opened', ex, op
  open (u+1, file='um_structs.bin', form='unformatted', status='old', action='read')
  read (u+1) r(6:1:-1)
  print '(6i3)', r%step
  print '(6(1x,a))', r%code
  write (u+1, iostat=ios) s(1)
  print '(a,l2)', 'write to read-only fails', ios /= 0
  close (u+1, status='delete')
end program io_user_unformatted_structs
