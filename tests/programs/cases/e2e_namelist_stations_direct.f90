program namelist_records
  implicit none
  type station
    character(len=6) :: code
    real :: pos(2)
    integer :: level
  end type station
  type(station) :: st(3)
  complex :: z = (0.0, 0.0)
  character(len=5) :: tags(4) = 'none'
  integer :: counts(2, 3) = 0
  logical :: flags(3) = .false.
  double precision :: scale = 1.0d0
  integer :: runs = 1, i, j, ios, n, rl, nrec
  character(len=32) :: fname
  namelist /stations/ st, z
  namelist /options/ tags, counts, flags, scale, runs
  character(len=6) :: code
  real :: buf(2)
  complex :: zr
  logical :: there, opened
  integer :: lev, nextr

  st = station('------', (/ 0.0, 0.0 /), 0)
  read(*, nml=stations)
  read(*, nml=options)
  read(*, nml=options, iostat=ios)
  print '(a,i0)', 'second options read: ', merge(1, 0, ios < 0)
  do i = 1, 3
    print '(a,1x,a,2f7.2,i3)', 'station', st(i)%code, st(i)%pos, st(i)%level
  end do
  print '(a,2f7.3)', 'z', z
  print '(4(a,"|"))', tags
  print '(a,6i3)', 'counts', counts
  print '(a,3l2,f8.3,i3)', 'flags', flags, scale, runs

  ! unformatted sequential: mixed records, ENDFILE, BACKSPACE over the end
  fname = 'stations.dat'
  open(30, file=trim(fname), form='unformatted', status='replace', action='readwrite')
  do i = 1, 3
    write(30) st(i)%code, st(i)%pos, st(i)%level
  end do
  write(30) z, tags(2)
  endfile(30)
  backspace(30)
  backspace(30)
  read(30) zr, code(1:5)
  print '(a,2f7.3,1x,a)', 'last record', zr, code(1:5)
  rewind(30)
  n = 0
  do
    read(30, iostat=ios) code, buf, lev
    if (ios /= 0) exit
    n = n + 1
    if (n <= 3) print '(a,i0,1x,a,2f7.2,i3)', 'read ', n, code, buf, lev
  end do
  print '(a,i0,a,l1)', 'records ', n, ' eof ', ios < 0
  inquire(unit=30, opened=opened, name=fname)
  print '(a,l1,1x,a)', 'opened ', opened, trim(fname(index(fname, '/', back=.true.) + 1:))
  close(30)
  inquire(file='stations.dat', exist=there)
  print '(a,l1)', 'exists ', there

  ! direct access, formatted, written out of order and read backwards
  rl = 20
  open(31, file='levels.txt', access='direct', form='formatted', recl=rl, status='replace')
  nrec = 0
  do i = 3, 1, -1
    write(31, '(a6,i4,2f5.1)', rec=2*i) st(i)%code, st(i)%level, st(i)%pos
    nrec = max(nrec, 2*i)
  end do
  do i = 1, 3
    write(31, '(i2,"-",i2)', rec=2*i-1) i, counts(1, i)
  end do
  inquire(unit=31, nextrec=nextr)
  print '(a,i0)', 'nextrec ', nextr
  do j = nrec, 1, -1
    if (mod(j, 2) == 0) then
      read(31, '(a6,i4,2f5.1)', rec=j) code, lev, buf
      print '(a,i2,1x,a,i4,2f6.1)', 'rec', j, code, lev, buf
    else
      read(31, '(i2,1x,i2)', rec=j) lev, n
      print '(a,i2,a,2i3)', 'rec', j, ' ints', lev, n
    end if
  end do
  close(31, status='delete')
  open(30, file='stations.dat', status='old')
  close(30, status='delete')
  inquire(file='stations.dat', exist=there)
  print '(a,l1)', 'exists after delete ', there
end program namelist_records
