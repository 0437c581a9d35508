program line_reader
  implicit none
  character(len=8) :: chunk
  character(len=200) :: line
  character(len=20) :: w
  integer :: nread, ios, total, nlines, i, u, k
  integer :: hist(0:9)
  real :: x

  ! read arbitrary-length lines in chunks with non-advancing input
  nlines = 0
  do
    total = 0
    line = ''
    do
      read(*, '(A)', advance='no', size=nread, iostat=ios, eor=10, end=90) chunk
      line(total+1:total+nread) = chunk(1:nread)
      total = total + nread
      cycle
10    line(total+1:total+nread) = chunk(1:nread)
      total = total + nread
      exit
    end do
    nlines = nlines + 1
    write(*,'(I2,":",I3,":",A)') nlines, total, trim(line)
    if (line(1:3) == 'END') exit
  end do
  ! read numbers one per line with a format, blank lines read as zero
  hist = 0
  do i = 1, 4
    read(*, '(F10.0)') x
    k = int(x)
    if (k >= 0 .and. k <= 9) hist(k) = hist(k) + 1
    write(*,'(F8.2)') x
  end do
  write(*,'(10I2)') hist
  ! short lines are padded with blanks on input
  read(*, '(A20)') w
  write(*,'("[",A,"]")') w
  read(*, '(I3,I3,I3)') i, k, nread
  write(*,'(3I4)') i, k, nread
  ! a scratch file written and read back
  u = 21
  open(u, status='scratch', form='formatted', action='readwrite', iostat=ios)
  if (ios /= 0) write(*,'(A)') 'open failed'
  do i = 1, 3
    write(u, '(A,I0,1X,ES10.3)') 'rec', i, 1.5 * i
  end do
  write(u, '(A)') 'tail line with text'
  rewind(u)
  do i = 1, 3
    read(u, '(3X,I1,1X,E10.3)') k, x
    write(*,'(I2,F8.3)') k, x
  end do
  read(u, '(A)') line
  write(*,'(A)') trim(line)
  read(u, '(A)', iostat=ios) line
  write(*,'(A,L1)') 'end seen: ', ios < 0
  backspace(u)
  backspace(u)
  read(u, '(5X,A4)') w
  write(*,'(A)') trim(w)
  close(u)
  stop
90 write(*,'(A)') 'unexpected end'
end program line_reader
