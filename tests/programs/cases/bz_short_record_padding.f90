! Under BZ the blanks inside a numeric field are zeros, but the blanks that
! pad a record shorter than the field are not: internal records and
! standard input lines shorter than the field.
program bz_short_record_padding
  implicit none
  character(9) :: rec
  integer :: i, j, k
  real :: x, y
  rec = ' 1 2  3 4'
  read(rec, '(BN,I5,BZ,I5)') i, j
  print '(2i8)', i, j
  rec = '1 2 3'
  read(rec(1:5), '(BZ,I3,I4)') i, j
  print '(2i8)', i, j
  read(rec(1:3), '(BZ,I2,I4)') i, j
  print '(2i8)', i, j
  read(rec(1:2), '(BZ,F4.2)') x
  read(rec(1:3), '(BZ,E8.1)') y
  print '(2f8.3)', x, y
  read(rec(1:3), '(BZ,Z6)') k
  print '(i8)', k
  read(rec(1:3), '(BZ,4X,I4)') k
  print '(i8)', k
  read(*, '(BZ,I6,F8.2)') i, x
  print '(i8,f8.3)', i, x
end program
