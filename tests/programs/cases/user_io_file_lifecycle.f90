program user_io_file_lifecycle
  implicit none
  integer :: ios, i, n
  character(len=40) :: line
  logical :: ex
  ! STATUS='NEW' on a missing file creates it; a second NEW fails
  open(40, file='life.txt', status='replace')
  close(40, status='delete')
  open(40, file='life.txt', status='new', iostat=ios)
  write(*,'(A,L2)') 'new ok', ios == 0
  write(40,'(A)') 'first line'
  close(40)
  open(41, file='life.txt', status='new', iostat=ios)
  write(*,'(A,L2)') 'new again fails', ios /= 0
  ! OLD on a missing file fails
  open(41, file='no_such_file.txt', status='old', iostat=ios)
  write(*,'(A,L2)') 'old missing fails', ios /= 0
  ! APPEND adds to the end
  open(42, file='life.txt', status='old', position='append', action='write')
  write(42,'(A)') 'second line'
  write(42,'(A,I3)') 'third line', 3
  close(42)
  open(42, file='life.txt', status='old', action='read')
  n = 0
  do
    read(42,'(A)',iostat=ios) line
    if (ios /= 0) exit
    n = n + 1
    write(*,'(I2,": ",A)') n, trim(line)
  end do
  ! writing to a read-only connection fails
  write(42,'(A)',iostat=ios) 'nope'
  write(*,'(A,L2)') 'write to read-only fails', ios /= 0
  close(42)
  ! REPLACE empties the file
  open(43, file='life.txt', status='replace')
  write(43,'(A)') 'replaced'
  rewind(43)
  read(43,'(A)') line
  write(*,'(A)') trim(line)
  read(43,'(A)',iostat=ios) line
  write(*,'(A,L2)') 'one line only', ios < 0
  close(43, status='keep')
  inquire(file='life.txt', exist=ex)
  write(*,'(A,L2)') 'kept', ex
  ! scratch files are gone after close
  open(44, status='scratch', form='formatted')
  do i = 1, 3
    write(44,'(I4)') i * 11
  end do
  rewind(44)
  read(44,'(I4)') (n, i = 1, 2)
  write(*,'(A,I4)') 'scratch second', n
  close(44)
  ! a unit may be reopened on another file after close
  open(45, file='life2.txt', status='replace')
  write(45,'(A)') 'other'
  close(45)
  open(45, file='life.txt', status='old')
  read(45,'(A)') line
  write(*,'(A,A)') 'reopened: ', trim(line)
  ! changing BLANK= on an open connection keeps the position
  open(45, file='life.txt', blank='zero')
  close(45, status='delete')
  open(46, file='life2.txt', status='old')
  close(46, status='delete')
  inquire(file='life.txt', exist=ex)
  write(*,'(A,L2)') 'deleted', .not. ex
  inquire(file='life2.txt', exist=ex)
  write(*,'(A,L2)') 'deleted', .not. ex
  ! closing with DELETE a scratch file is also fine, KEEP is not allowed
  open(47, status='scratch')
  close(47, status='delete')
  ! an invalid STATUS value
  line = 'bogus'
  open(48, file='x.txt', status=line, iostat=ios)
  write(*,'(A,L2)') 'bad status fails', ios /= 0
  ! FILE= with trailing blanks names the same file
  open(49, file='life3.txt   ', status='replace')
  write(49,'(A)') 'blanks'
  close(49)
  inquire(file='life3.txt', exist=ex)
  write(*,'(A,L2)') 'trailing blanks', ex
  open(49, file='life3.txt', status='old')
  close(49, status='delete')
end program user_io_file_lifecycle
