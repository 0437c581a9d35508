program io_user_input_reals
  implicit none
  integer :: i, ios
  real :: a
  double precision :: d
  logical :: l
  character(len=6) :: s
  character(len=12) :: line
  character(len=12) :: reals(9) ; data reals / '1.0E 2      ', &
     '+1.         ', '1E2         ', '1+2         ', '1-2         ', &
     '1.5D-1      ', ' 3 . 5      ', '1.23456789  ', '1.0e2.      ' /
  do i = 1, size(reals)
    a = -99
    read(reals(i),'(BN,F12.3)',iostat=ios) a
    write(*,'(A,"|",L2,1X,ES14.6)') reals(i), ios /= 0, a
  end do
  do i = 1, size(reals)
    a = -99
    read(reals(i),'(BZ,F12.3)',iostat=ios) a
    write(*,'(A,"|",L2,1X,ES14.6)') reals(i), ios /= 0, a
  end do
  line = '12345678'
  read(line,'(3P,F8.2)') a
  print '(ES14.6)', a
  read(line,'(-2P,F8.2)') a
  print '(ES14.6)', a
  read(line,'(3P,E8.2)') a
  print '(ES14.6)', a
  line = '1.5E3'
  read(line,'(3P,E8.2)') a
  print '(ES14.6)', a
  read(line,'(EN8.2)') a
  print '(ES14.6)', a
  read(line,'(ES8.2)') a
  print '(ES14.6)', a
  line = '   42'
  read(line,'(G5.0)') i
  print *, i
  line = '  .F'
  read(line,'(G4.0)') l
  print *, l
  line = 'word'
  read(line,'(G6.0)') s
  print '(A,"|")', s
  line = '0012'
  read(line,'(I4.3)') i
  print *, i
  read(line,'(B4.2)',iostat=ios) i
  print *, 'b', ios /= 0
  line = '1012'
  read(line,'(B4)',iostat=ios) i
  print *, 'b bad', ios /= 0
  line = 'ff'
  read(line,'(Z4)') i
  print *, i
  line = '1234567890123'
  read(line,'(F13.0)') d
  print '(F16.1)', d
  line = '99999999999'
  read(line,'(I11)',iostat=ios) i
  print *, 'overflow', ios /= 0
  line = '-2147483648'
  read(line,'(I11)',iostat=ios) i
  print *, ios, i
  line = 'T'
  read(line,'(L1)') l
  print *, l
  line = '.'
  read(line,'(L1)',iostat=ios) l
  print *, 'l dot', ios /= 0
  line = ' '
  read(line,'(L1)',iostat=ios) l
  print *, 'l blank', ios /= 0
end program
