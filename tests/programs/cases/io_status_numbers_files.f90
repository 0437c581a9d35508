! The IOSTAT= values (run-time error numbers) of I/O statements that go wrong
! on files and internal files, END= and ERR= taken together with IOSTAT=,
! and the files' states after them.
program io_status_numbers_files
  implicit none
  integer :: i, j, k, ios, a(4), b(2)
  real(8) :: d
  logical :: ex
  character(len=20) :: line
  character(len=8) :: rec2(2)
  ! Internal files
  line = '12 34'
  read (line, *, iostat=ios, end=10, err=20) i, j, k
  write (*, *) 'no branch'
  goto 30
10 write (*, *) 'end branch', ios, i, j
  goto 30
20 write (*, *) 'err branch', ios
30 line = 'abc'
  read (line, '(i3)', iostat=ios, err=40, end=50) i
  write (*, *) 'no branch'
  goto 60
40 write (*, *) 'err branch', ios
  goto 60
50 write (*, *) 'end branch', ios
60 rec2(1) = '1 2'
  rec2(2) = '3'
  read (rec2, '(2i2)', iostat=ios) i, j, k, a(1), a(2)
  write (*, *) 'array internal, record 3:', ios
  write (line, '(a)', iostat=ios) repeat('x', 30)
  write (*, *) 'item longer than the record:', ios
  write (rec2, '(a/a/a)', iostat=ios) 'a', 'b', 'c'
  write (*, *) 'past the last record:', ios, rec2
  ! Formatted direct access
  open (10, file='st_da.txt', access='direct', form='formatted', recl=8, status='replace')
  write (10, '(i8)', rec=1) 11
  write (10, '(i8)', rec=3) 33
  read (10, '(i8)', rec=3) i
  write (*, *) 'record 3', i
  read (10, '(i8)', rec=2, iostat=ios) i
  write (*, *) 'record never written:', ios
  read (10, '(i8)', rec=9, iostat=ios) i
  write (*, *) 'past the end:', ios
  write (10, '(i9)', rec=1, iostat=ios) 5
  write (*, *) 'field longer than RECL:', ios
  write (10, '(i4/i4)', rec=1) 5, 6
  read (10, '(i4)', rec=2) i
  write (*, *) 'slash wrote record 2:', i
  k = 0
  write (10, '(i8)', rec=k, iostat=ios) 1
  write (*, *) 'record 0:', ios
  endfile (10, iostat=ios)
  write (*, *) 'ENDFILE on direct:', ios
  write (10, '(i8)', iostat=ios) 1
  write (*, *) 'sequential WRITE on direct:', ios
  close (10, status='delete')
  ! Unformatted direct access
  open (11, file='st_ud.bin', access='direct', form='unformatted', recl=8, status='replace')
  write (11, rec=1) 1, 2
  write (11, rec=2, iostat=ios) 1, 2, 3
  write (*, *) 'list longer than RECL:', ios
  read (11, rec=1, iostat=ios) i, j, k
  write (*, *) 'read longer than RECL:', ios
  read (11, rec=1) d
  write (*, *) 'REAL(8) over two integers is nonzero:', d /= 0
  close (11, status='delete')
  ! Unformatted sequential
  open (12, file='st_us.bin', form='unformatted', status='replace')
  write (12) 1, 2, 3
  write (12)
  write (12) 2.5d0
  rewind (12)
  read (12) b
  write (*, *) 'shorter list:', b
  read (12, iostat=ios) i
  write (*, *) 'empty record:', ios
  backspace (12)
  read (12) 
  read (12) d
  write (*, *) d
  read (12, iostat=ios) i
  write (*, *) 'end of file:', ios
  read (12, '(a)', iostat=ios) line
  write (*, *) 'formatted READ of unformatted:', ios
  endfile (12)
  write (12, iostat=ios) 5
  write (*, *) 'WRITE after ENDFILE:', ios
  rewind (12)
  read (12, iostat=ios) a
  write (*, *) 'longer list:', ios
  close (12, status='delete')
  ! Sequential formatted, ENDFILE, OPEN of a connected unit
  open (13, file='st_sf.txt', status='replace')
  write (13, '(a)') 'line1'
  endfile (13)
  rewind (13)
  read (13, '(a)') line
  write (*, *) trim(line)
  read (13, '(a)', iostat=ios) line
  write (*, *) 'after ENDFILE:', ios
  open (13, file='st_sf.txt', blank='zero')
  open (13, file='st_sf.txt', access='direct', recl=10, iostat=ios)
  write (*, *) 'other ACCESS on a connected unit:', ios
  open (13, file='st_sf.txt', position='rewind', iostat=ios)
  write (*, *) 'other POSITION on a connected unit:', ios
  open (14, file='st_sf.txt', status='new', iostat=ios)
  write (*, *) 'STATUS=NEW of an existing file:', ios
  close (13, status='keep')
  open (13, file='st_sf.txt', status='old', action='read')
  write (13, *, iostat=ios) 2
  write (*, *) 'WRITE on ACTION=READ:', ios
  close (13, status='delete')
  inquire (file='st_sf.txt', exist=ex)
  write (*, *) 'deleted:', .not. ex
  open (15, status='scratch')
  close (15, status='keep', iostat=ios)
  write (*, *) 'KEEP of a scratch file:', ios
  open (16, file='st_nofile.txt', status='old', iostat=ios)
  write (*, *) 'STATUS=OLD of no file:', ios
  line = 'bogus'
  close (16, status=line, iostat=ios)
  write (*, *) 'CLOSE with STATUS=bogus:', ios
  open (17, file='  st blank name.txt  ', status='replace')
  write (17, *) 42
  close (17)
  inquire (file='  st blank name.txt', exist=ex)
  write (*, *) 'name keeps leading blanks:', ex
  open (17, file='  st blank name.txt', status='old')
  read (17, *) i
  write (*, *) i
  close (17, status='delete')
  inquire (file='  st blank name.txt', exist=ex)
  write (*, *) 'deleted:', .not. ex
end program
