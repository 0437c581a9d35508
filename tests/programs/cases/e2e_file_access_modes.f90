program fileio
  implicit none
  integer :: i, ios, n, rl, k, nrec
  real :: x(5), y
  character(len=20) :: line, nm
  logical :: ex, op
  integer :: ivals(4)
  real :: rv
  character(len=8) :: cv
  namelist /params/ ivals, rv, cv
  ! formatted sequential with BACKSPACE
  open(10, file='seq.txt', status='replace', action='readwrite', form='formatted')
  do i = 1, 5
    write(10, '(i3,f8.2)') i, i * 1.5
  end do
  backspace(10)
  backspace(10)
  read(10, '(i3,f8.2)') n, y
  write(*,'(a,i3,f8.2)') 'after backspace', n, y
  rewind(10)
  n = 0
  do
    read(10, '(a)', iostat=ios) line
    if (ios /= 0) exit
    n = n + 1
  end do
  write(*,'(a,i3,l2)') 'lines', n, ios < 0
  close(10)
  ! direct access unformatted
  inquire(iolength=rl) x(1), i
  open(11, file='dir.bin', access='direct', recl=rl, form='unformatted', status='replace')
  do i = 5, 1, -1
    write(11, rec=i) real(i)**2, -i
  end do
  read(11, rec=3) y, k
  write(*,'(a,f6.1,i4)') 'rec3', y, k
  inquire(11, opened=op, access=nm, recl=n)
  write(*,'(a,l2,1x,a,l2)') 'inq', op, trim(nm), n == rl
  close(11, status='delete')
  inquire(file='dir.bin', exist=ex)
  write(*,'(a,l2)') 'exists after delete', ex
  ! unformatted sequential
  open(12, file='seq.bin', form='unformatted', status='replace')
  x = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  write(12) x
  write(12) 42, 'hello'
  rewind(12)
  x = 0.0
  read(12) x
  read(12) k, nm(1:5)
  write(*,'(5f5.1,i4,1x,a)') x, k, nm(1:5)
  close(12, status='delete')
  ! list-directed and namelist input from a file
  open(13, file='in.txt', status='replace')
  write(13, '(a)') '3, 4.5, ''abc def'''
  write(13, '(a)') '2*7 /'
  write(13, '(a)') '&params ivals = 1, 2, 2*9, rv = 2.5, cv = ''nml'' /'
  close(13)
  open(13, file='in.txt', status='old')
  read(13, *) k, y, line
  write(*,'(i3,f6.2,1x,a)') k, y, trim(line)
  ivals = -1
  read(13, *) ivals
  write(*,'(4i4)') ivals
  ivals = 0
  read(13, nml=params)
  write(*,'(4i4,f6.2,1x,a)') ivals, rv, trim(cv)
  close(13, status='delete')
  ! end= and err= branches
  open(14, file='short.txt', status='replace')
  write(14, '(a)') '12'
  write(14, '(a)') 'xx'
  rewind(14)
  read(14, '(i4)', end=90) k
  write(*,'(a,i4)') 'k', k
  read(14, '(i4)', err=80, end=90) k
  write(*,*) 'no error?'
80 write(*,'(a)') 'err branch'
  read(14, '(i4)', end=90) k
  write(*,*) 'no end?'
90 write(*,'(a)') 'end branch'
  close(14, status='delete')
  nrec = 0
  write(*,'(a,i2)') 'done', nrec
end program fileio
