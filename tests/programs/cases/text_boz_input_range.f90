program boz_input_range
  ! Z, O and B input whose set bits do not fit the item is out of range;
  ! leading zero digits beyond the item are fine.
  implicit none
  integer :: i, ios
  integer(kind=1) :: b
  integer(kind=8) :: q
  real :: x
  character(len=24) :: rec
  rec = '1FFFFFFFF'
  read(rec, '(Z9)', iostat=ios) i
  write(*,'(A,I5)') 'Z9 into integer(4):', ios
  rec = '0000FFFFFFFF'
  read(rec, '(Z12)', iostat=ios) i
  write(*,'(A,2I5)') 'leading zeros:', ios, i
  rec = '77777777777'
  read(rec, '(O11)', iostat=ios) i
  write(*,'(A,I5)') 'O11 of 33 bits:', ios
  rec = '37777777777'
  read(rec, '(O11)', iostat=ios) i
  write(*,'(A,2I5)') 'O11 of 32 bits:', ios, i
  rec = '100000000'
  read(rec, '(B9)', iostat=ios) b
  write(*,'(A,I5)') 'B9 into integer(1):', ios
  rec = '10000000000000000'
  read(rec, '(Z17)', iostat=ios) q
  write(*,'(A,I5)') 'Z17 into integer(8):', ios
  rec = '13F800000'
  read(rec, '(Z9)', iostat=ios) x
  write(*,'(A,I5)') 'Z9 into real(4):', ios
  rec = '3F800000'
  read(rec, '(Z8)', iostat=ios) x
  write(*,'(A,I5,F5.1)') 'Z8 into real(4):', ios, x
  ! Without IOSTAT= the message is given and the item takes its bound.
  rec = '1FFFFFFFF'
  read(rec, '(Z9)') i
  write(*,'(A,I12)') 'reported:', i
end program boz_input_range
