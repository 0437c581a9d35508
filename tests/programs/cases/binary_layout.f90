! The bytes of unformatted records seen through FORM='BINARY': the length
! words around the data, swapped with CONVERT='BIG_ENDIAN'; a record made
! byte by byte reads back as an unformatted record; CONVERT='IBM' stores
! REAL(4) values in the IBM System/370 form.
program binary_layout
  implicit none
  integer :: i, j, k
  double precision :: d
  character(len=3) :: c
  integer(kind=1) :: b(16)

  open (10, file='layout.dat', form='unformatted', status='replace')
  write (10) 7
  close (10)
  open (10, file='layout.dat', form='binary', status='old')
  read (10) i, j, k
  print '(3(I0,1X))', i, j, k
  close (10)

  open (10, file='layout.dat', form='unformatted', status='replace', convert='big_endian')
  write (10) 7
  close (10)
  open (10, file='layout.dat', form='binary', status='old')
  read (10) i, j, k
  print '(3(I0,1X))', i, j, k
  close (10)

  open (10, file='layout.dat', form='binary', status='replace')
  write (10) 15, 7, 2.5d0, 'abc', 15
  close (10)
  open (10, file='layout.dat', form='unformatted', status='old')
  read (10) i, d, c
  print '(I0,1X,F3.1,1X,A)', i, d, c
  close (10)

  open (10, file='layout.dat', form='unformatted', status='replace', convert='ibm')
  write (10) 1.0, 0.1
  close (10)
  open (10, file='layout.dat', form='binary', status='old')
  read (10) b
  print '(16(Z2.2,1X))', b
  close (10, status='delete')
end program binary_layout
