! Namelist WRITE on units and internal files: a group continued by a
! second NAMELIST statement, CHARACTER values with and without delimiters,
! a zero-size array, a REAL(8) value in the exponent form, COMPLEX and a
! derived-type object; on internal files a WRITE read back, a group over
! three records, and a record too short for a value.
program namelist_output
  type pair
    integer :: k
    real :: r(2)
  end type
  integer :: i, ios
  real :: x
  character(len=3) :: c(2)
  integer :: z(0)
  real(8) :: d
  complex :: w
  type(pair) :: t
  character(len=40) :: line, r(3)
  character(len=10) :: short(3)
  namelist /n/ i
  namelist /n/ x
  namelist /a/ c
  namelist /b/ z, d, w, t
  namelist /e/ d
  i = 5
  x = 1.5
  c(1) = "AB'"
  c(2) = "CD "
  d = 1.0d100
  w = (1.5, -2.0)
  t%k = 7
  t%r(1) = 0.5
  t%r(2) = 2.5
  write (*, nml=n)
  open (10, file='namelist_output.txt', delim='apostrophe')
  write (10, nml=a)
  close (10)
  open (10, file='namelist_output.txt')
  read (10, '(a)') line
  close (10, status='delete')
  print '(a)', trim(line)
  write (*, nml=a)
  write (*, nml=b)
  i = 3
  write (r, nml=n)
  print '(a)', (trim(r(i)) // '|', i = 1, 3)
  i = 0
  read (r, nml=n)
  print *, i
  r(1) = ' &N'
  r(2) = ' I=4, x=2.5'
  r(3) = ' &end'
  read (r, nml=n)
  print *, i, x
  write (short, nml=e, iostat=ios)
  print *, ios
end program
