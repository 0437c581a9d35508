program io_user_input_edits
  implicit none
  integer :: i, j, k, ios
  real :: a, b, c
  character(len=8) :: s
  character(len=3) :: s3
  logical :: l1, l2
  character(len=40) :: line
  line = ' 1 2 3'
  read(line,'(BN,I3,I3)') i, j
  print *, i, j
  read(line,'(BZ,I3,I3)') i, j
  print *, i, j
  line = '12345'
  read(line,'(F5.2)') a
  print '(ES15.7)', a
  read(line,'(F5.0)') a
  print '(ES15.7)', a
  line = '1.5E2'
  read(line,'(F5.2)') a
  print '(ES15.7)', a
  line = '  123'
  read(line,'(2P,F5.1)') a
  print '(ES15.7)', a
  line = '1.25'
  read(line,'(2P,F5.1)') a
  print '(ES15.7)', a
  line = '123E1'
  read(line,'(2P,F5.1)') a
  print '(ES15.7)', a
  line = 'abc'
  read(line,'(A8)') s
  print *, '[', s, ']'
  line = 'abcdefghij'
  read(line,'(A10)') s3
  print *, '[', s3, ']'
  read(line,'(A2)') s3
  print *, '[', s3, ']'
  line = ' .TRUE. f'
  read(line,'(L7,L2)') l1, l2
  print *, l1, l2
  line = 'tx'
  read(line,'(L2)') l1
  print *, l1
  line = '  12'
  read(line,'(I10)') i
  print *, i
  line = 'abc123def456'
  read(line,'(T4,I3,TR3,I3)') i, j
  print *, i, j
  read(line,'(T10,I3,TL9,I3)') i, j
  print *, i, j
  read(line,'(3X,I3,3X,I3)') i, j
  print *, i, j
  line = 'FF 777 1011'
  read(line,'(Z2,1X,O3,1X,B4)') i, j, k
  print *, i, j, k
  line = '1.0D3'
  read(line,'(E10.2)') a
  print '(ES15.7)', a
  line = '1.0+3'
  read(line,'(E10.2)') a
  print '(ES15.7)', a
  line = '-.5e-1'
  read(line,'(G10.2)') a
  print '(ES15.7)', a
  line = '   '
  read(line,'(F5.2)') a
  print '(ES15.7)', a
  line = '  -  '
  read(line,'(I5)', iostat=ios) i
  print *, 'ios minus', ios /= 0, i
  line = '1 2'
  read(line,'(BN,F5.2)') a
  print '(ES15.7)', a
  read(line,'(BZ,F5.2)') a
  print '(ES15.7)', a
  line = 'x12'
  read(line,'(I3)', iostat=ios) i
  print *, 'bad', ios > 0
  line = '12'
  read(line,'(I2,/,I2)', iostat=ios) i, j
  print *, 'eof internal', ios < 0
  line = '+7'
  read(line,'(I2)') i
  print *, i
  line = '1.5 2.5'
  read(line,'(SP,2F4.1)') a, b
  print '(2ES15.7)', a, b
end program
