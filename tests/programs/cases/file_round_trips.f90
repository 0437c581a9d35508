! Files through the run time: formatted sequential (append, BACKSPACE,
! REWIND, delete on CLOSE), OPEN status checks, formatted and unformatted
! direct access, unformatted sequential records, a scratch file and INQUIRE
! by unit and by name.
program fileio
  implicit none
  integer :: ios, i, n, rl, nr, k(5), m(5)
  logical :: ex, op
  character(len=20) :: acc, fm, seqq, dir, line, act, blk, pos
  character(len=8) :: rec
  real(8) :: x, y(3)
  ! formatted sequential: write, append, backspace, read
  open (10, file='seq.txt', status='replace', action='write', iostat=ios)
  print *, 'open seq', ios
  do i = 1, 3
    write (10, '(a,i0)') 'line ', i
  end do
  close (10)
  open (10, file='seq.txt', status='old', position='append')
  write (10, '(a)') 'appended'
  close (10)
  open (10, file='seq.txt', status='old')
  n = 0
  do
    read (10, '(a)', iostat=ios) line
    if (ios /= 0) exit
    n = n + 1
    print '(i0,1x,a)', n, trim(line)
  end do
  print *, 'end ios negative', ios < 0
  backspace 10
  backspace 10
  read (10, '(a)') line
  print *, 'after backspace: ', trim(line)
  rewind 10
  read (10, '(5x,i1)') i
  print *, 'first number', i
  inquire (10, opened=op, access=acc, form=fm, sequential=seqq, direct=dir, action=act, blank=blk, position=pos)
  print *, op, ' ', trim(acc), ' ', trim(fm), ' ', trim(seqq), ' ', trim(dir), ' ', trim(act), ' ', trim(blk)
  close (10, status='delete')
  inquire (file='seq.txt', exist=ex)
  print *, 'deleted', .not. ex
  ! status new on an existing file
  open (11, file='exists.txt', status='replace')
  write (11, *) 1
  close (11)
  open (11, file='exists.txt', status='new', iostat=ios)
  print *, 'new on existing fails', ios /= 0
  open (11, file='missing_file.txt', status='old', iostat=ios)
  print *, 'old on missing fails', ios /= 0
  open (11, file='exists.txt', status='old')
  close (11, status='delete')
  ! formatted direct access
  open (12, file='dir.txt', access='direct', form='formatted', recl=8, status='replace')
  do i = 5, 1, -1
    write (12, '(a3,i5)', rec=i) 'rec', i * 11
  end do
  read (12, '(a8)', rec=3) rec
  print *, 'rec 3 [', rec, ']'
  inquire (12, recl=rl, nextrec=nr, access=acc, form=fm)
  print *, 'recl', rl, 'nextrec', nr, ' ', trim(acc), ' ', trim(fm)
  read (12, '(a8)', rec=9, iostat=ios) rec
  print *, 'read past end fails', ios /= 0
  close (12)
  open (12, file='dir.txt', access='direct', form='formatted', recl=8, status='old')
  do i = 1, 5
    read (12, '(3x,i5)', rec=i) n
    write (*, '(i4)', advance='no') n
  end do
  write (*, *)
  close (12, status='delete')
  ! unformatted direct access
  inquire (iolength=rl) k
  print *, 'iolength of 5 integers', rl
  open (13, file='dir.bin', access='direct', form='unformatted', recl=rl, status='replace')
  do i = 1, 4
    k = (/ (i * 10 + n, n = 1, 5) /)
    write (13, rec=i) k
  end do
  read (13, rec=2) m
  print *, m
  inquire (13, nextrec=nr)
  print *, 'nextrec', nr
  close (13, status='delete')
  ! unformatted sequential
  open (14, file='seq.bin', form='unformatted', status='replace')
  write (14) 3.25d0, (/ 1d0, 2d0, 3d0 /)
  write (14) 42
  close (14)
  open (14, file='seq.bin', form='unformatted', status='old')
  read (14) x, y
  read (14) n
  print '(4f8.3,i4)', x, y, n
  read (14, iostat=ios) n
  print *, 'end of unformatted', ios < 0
  close (14, status='delete')
  ! scratch
  open (15, status='scratch', form='formatted')
  write (15, '(3i4)') 1, 2, 3
  rewind 15
  read (15, *) k(1:3)
  print *, 'scratch', k(1:3)
  inquire (15, named=ex)
  close (15)
  ! inquire by name on open file and unit numbers
  open (16, file='named.txt', status='replace')
  inquire (file='named.txt', opened=op, number=n, exist=ex)
  print *, 'by name', op, n, ex
  close (16, status='delete')
  inquire (16, opened=op, exist=ex)
  print *, 'unit 16', op, ex
end program
