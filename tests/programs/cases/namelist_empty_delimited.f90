! Namelist output with DELIM='QUOTE' or 'APOSTROPHE' writes a zero-length
! CHARACTER value delimited ("" or ''), scalar, array elements and component.
program namelist_empty_delimited
  implicit none
  type t
    character(len=0) :: c
    integer :: j
  end type
  character(len=0) :: e, ea(2)
  character(len=2) :: f
  type(t) :: d
  character(len=80) :: line
  namelist /g/ e, ea, f, d
  f = 'ab'
  d%j = 4
  open (10, file='nmled.txt', status='replace', delim='QUOTE')
  write (10, g)
  open (10, delim='APOSTROPHE')
  write (10, g)
  close (10)
  open (10, file='nmled.txt', status='old')
  read (10, '(A)') line
  print '(A)', trim(line)
  read (10, '(A)') line
  print '(A)', trim(line)
  rewind (10)
  f = 'zz'
  read (10, g)
  print '(A)', f
  close (10, status='delete')
end program namelist_empty_delimited
