! A CLOSE (or the close of an OPEN on another file) whose buffered output
! cannot be written: the unit is disconnected all the same, the error goes
! to IOSTAT= or ERR=, and the unit can be connected again. Without either,
! the failed CLOSE ends the program with its message, reported once.
program close_unwritable_output
  implicit none
  integer :: ios, v
  logical :: op
  open(10, file='/dev/full', status='old')
  write(10, '(A)', iostat=ios) 'buffered'
  print *, 'write', ios
  close(10, iostat=ios)
  inquire(10, opened=op)
  print *, 'close fails', ios /= 0, 'opened', op
  open(10, file='/dev/full', status='old')
  write(10, '(A)') 'buffered again'
  close(10, err=10)
  print *, 'no ERR= branch'
10 inquire(10, opened=op)
  print *, 'ERR= branch, opened', op
  open(10, file='/dev/full', status='old')
  write(10, '(A)') 'lost by the OPEN'
  open(10, file='other.txt', status='replace', iostat=ios)
  inquire(10, opened=op)
  print *, 'OPEN on another file fails', ios /= 0, 'opened', op
  open(10, file='other.txt', status='replace')
  write(10, *) 42
  close(10)
  open(10, file='other.txt', status='old')
  read(10, *) v
  close(10, status='delete')
  print *, 'read back', v
  open(10, file='/dev/full', status='old')
  write(10, '(A)', iostat=ios) repeat('y', 70000)
  print *, 'long write fails', ios /= 0
  open(11, file='/dev/full', status='old')
  write(11, '(A)') 'lost'
  close(11)
  print *, 'not reached'
end program
