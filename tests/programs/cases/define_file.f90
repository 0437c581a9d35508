! DEFINE FILE: unit 10 of five records of one default integer each. A
! transfer names its record after the unit with an apostrophe; the
! associated variable then holds the number of the record after it, and
! FIND sets it to the record found. A READ past the count of records
! takes its IOSTAT=.
program define_file
  implicit none
  integer :: i, iv, ios
  define file 10(5, 1, u, iv)
  write (10'2) 33
  read (10'2) i
  print '(I0,1X,I0)', i, iv
  find (10'4)
  print '(I0)', iv
  write (10'5) 55
  read (10'5) i
  print '(I0,1X,I0)', i, iv
  read (10'6, iostat=ios) i
  print '(I0)', ios
  close (10, status='delete')
end program define_file
