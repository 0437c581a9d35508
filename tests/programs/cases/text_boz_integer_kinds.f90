program boz_widths
  implicit none
  integer(kind=1) :: i1
  integer(kind=2) :: i2
  integer(kind=4) :: i4
  integer(kind=8) :: i8
  character(len=40) :: rec
  i1 = -1
  i2 = -2
  i4 = -3
  i8 = -4
  write(*,'(Z4,1X,Z6,1X,Z10,1X,Z18)') i1, i2, i4, i8
  write(*,'(O5,1X,O8,1X,O12,1X,O23)') i1, i2, i4, i8
  write(*,'(B9,1X,B17)') i1, i2
  i8 = 1234567890123_8
  write(*,'(I20.16,1X,Z0,1X,O0,1X,SP,I0)') i8, i8, i8, i8
  write(*,'(I4.3,I4.3,I6.5)') int(-7, 1), int(12, 2), -99
  write(*,'(Z5.4,1X,O6.5,1X,B10.8)') 10, 10, 10
  rec = '7f 177 1111111 FFFF'
  read(rec, '(Z2,1X,O3,1X,B7,1X,Z4)') i1, i2, i4, i8
  write(*,'(4I8)') i1, i2, i4, i8
  rec = ' 123456789012345678'
  read(rec, '(I19)') i8
  write(*,'(I0)') i8
end program boz_widths
