program io_user_unformatted_seq
  implicit none
  integer, parameter :: u = 12
  integer :: i, j, n, ios, k(4), m(2,3)
  real :: a(5), b
  double precision :: d
  character(len=5) :: s
  complex :: z
  logical :: l
  m = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  open (u, file='um_seq.bin', form='unformatted', access='sequential', status='replace')
  write (u) 1, 2.5, 'hello', .true.
  write (u) (/ (real(i)*0.5, i = 1, 5) /)
  write (u) m
  write (u) 3.25d0, (1.0, -1.0)
  write (u)
  write (u) m(2,:), 99
  ! read it all back
  rewind (u)
  read (u) n, b, s, l
  print '(i3,f6.2,1x,a,l2)', n, b, s, l
  read (u) a
  print '(5f6.2)', a
  read (u) ((m(i,j), j = 1, 3), i = 1, 2)
  print '(6i3)', m
  read (u) d, z
  print '(f8.3,2f6.2)', d, z
  read (u)
  read (u) k
  print '(4i4)', k
  read (u, iostat=ios) n
  print '(a,l2)', 'end hit', ios < 0
  ! BACKSPACE after end of file, then over a record
  backspace (u)
  backspace (u)
  read (u) k(1:2)
  print '(2i4)', k(1:2)
  ! partial read of a record skips the rest
  rewind (u)
  read (u) n
  read (u) a(1:2)
  print '(i3,2f6.2)', n, a(1:2)
  ! read more than the record holds
  read (u, iostat=ios) m, n, n, n
  print '(a,l2)', 'short record fails', ios > 0
  ! END= and ERR= branches
  rewind (u)
  do i = 1, 10
     read (u, end=100, err=200)
  end do
100 print '(a,i0)', 'records before end: ', i - 1
  goto 300
200 print '(a)', 'error branch'
300 continue
  ! ENDFILE cuts the file after the second record
  rewind (u)
  read (u)
  read (u)
  endfile (u)
  rewind (u)
  n = 0
  do
     read (u, iostat=ios)
     if (ios /= 0) exit
     n = n + 1
  end do
  print '(a,i0)', 'records after endfile: ', n
  ! append after end: backspace over the end-of-file, write a new record
  backspace (u)
  write (u) 'tail!'
  rewind (u)
  read (u)
  read (u)
  read (u, iostat=ios) s
  print '(a,i0,1x,a)', 'ios ', ios, s
  close (u)
  ! reopen with position='append'
  open (u, file='um_seq.bin', form='unformatted', status='old', position='append')
  write (u) 7, 8
  rewind (u)
  do i = 1, 3
     read (u)
  end do
  read (u) i, j
  print '(2i3)', i, j
  close (u, status='delete')
  ! reading from a file that does not exist
  open (u, file='um_none.bin', form='unformatted', status='old', iostat=ios)
  print '(a,l2)', 'open missing fails', ios /= 0
end program io_user_unformatted_seq
