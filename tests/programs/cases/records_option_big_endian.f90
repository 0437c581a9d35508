! Run-time option T10: unit 10's unformatted records are big-endian, as
! with CONVERT='BIG_ENDIAN'; unit 11 reads the same file byte for byte.
program records_option_big_endian
  integer :: a, b, c, n
  open (10, file='t.dat', form='unformatted')
  write (10) 7
  close (10)
  open (11, file='t.dat', form='binary')
  read (11) a, b, c
  print *, a, b, c
  close (11)
  open (10, file='t.dat', form='unformatted')
  read (10) n
  print *, n
  close (10, status='delete')
end program
