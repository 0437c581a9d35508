! CARRIAGECONTROL='FORTRAN': the first character of each record written
! becomes control bytes (blank: a new line, '0': a blank line first, '+':
! back to the start of the line, '1': a new page), shown by reading the
! file back byte by byte; read back as lines, the records " A" and "0B"
! give A, an empty line and B.
program carriage_control
  implicit none
  integer(kind=1) :: b(14)
  character(len=4) :: line
  integer :: k
  open (10, file='carriage.txt', carriagecontrol='fortran', status='replace')
  write (10, '(A)') ' A'
  write (10, '(A)') '0B'
  write (10, '(A)') '+C'
  write (10, '(A)') '1D'
  close (10)
  open (10, file='carriage.txt', form='binary', status='old')
  read (10) b
  print '(14(Z2.2,1X))', b
  close (10)
  open (10, file='carriage.txt', status='old')
  do k = 1, 3
    read (10, '(A)') line
    print '(3A)', '[', trim(line), ']'
  end do
  close (10, status='delete')
end program carriage_control
