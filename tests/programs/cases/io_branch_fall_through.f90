! I/O branch specifiers whose label is also reached by falling through.
program io_branch_fall_through
  implicit none
  integer :: a, b, ios
  character(len=8) :: c
  logical :: ex

  ! END= to the next statement; the file is empty.
  open (10, status='scratch')
  read (10, *, end=10) a
  print *, 'read 1: no end'
10 continue
  print *, 'after 10'

  ! END= label right after the READ, reached by falling through.
  rewind (10)
  write (10, *) 7
  rewind (10)
  read (10, *, end=20) a
20 continue
  print '(a,i0)', ' after 20, a = ', a

  ! END= on a labelled executable statement, taken.
  read (10, *, end=30) a
  print *, 'read 3: no end'
30 print *, 'after 30'

  ! ERR= and END= to the same label; bad data takes ERR=.
  rewind (10)
  write (10, '(a)') 'xyz'
  rewind (10)
  read (10, *, err=40, end=40) a
  print *, 'read 4: no error'
40 continue
  print *, 'after 40'

  ! ERR= and END= to different labels, neither taken, a statement between.
  rewind (10)
  write (10, *) 3, 4
  rewind (10)
  read (10, *, err=50, end=60) a, b
  a = a + b
50 continue
  print '(a,i0)', ' after 50, a = ', a
60 continue
  print *, 'after 60'

  ! EOR= in non-advancing input, taken, label one statement later.
  rewind (10)
  write (10, '(a)') 'ab'
  rewind (10)
  c = ' '
  read (10, '(a4)', advance='no', eor=70, iostat=ios) c
  print *, 'read 6: no eor'
70 continue
  print *, 'after 70: ', trim(c)
  close (10)

  ! ERR= on WRITE, OPEN, CLOSE and INQUIRE, not taken.
  open (11, status='scratch', err=80)
80 continue
  write (11, *, err=90) 1
90 continue
  inquire (unit=11, exist=ex, err=100)
100 continue
  close (11, err=110)
110 continue
  print *, 'after 110, exist =', ex

  ! ERR= on OPEN, taken.
  open (12, file='/nonexistent-dir/x', status='old', err=120)
  print *, 'open: no error'
120 continue
  print *, 'done'
end program
