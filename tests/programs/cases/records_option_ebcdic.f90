! Run-time option G10: unit 10's CHARACTER data are stored in EBCDIC and
! read back as ASCII; unit 11 shows the stored bytes.
program records_option_ebcdic
  character(len=2) :: s
  integer(1) :: bytes(2)
  integer :: head
  open (10, file='g.dat', form='unformatted')
  write (10) 'AB'
  close (10)
  open (11, file='g.dat', form='binary')
  read (11) head, bytes
  print '(2Z3.2)', bytes
  close (11)
  open (10, file='g.dat', form='unformatted')
  read (10) s
  print *, s
  close (10, status='delete')
end program
