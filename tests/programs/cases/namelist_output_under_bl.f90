! Run-time option BL changes list-directed output only: namelist output
! keeps its own forms (values without blanks, comma separators, records
! not cut at column 80) and reads back.
program namelist_output_under_bl
  character(len=100) :: s
  character(len=400) :: buf
  integer :: ia(12), i
  real :: x
  complex :: c
  logical :: l
  namelist /g/ s, ia, x, c, l
  s = repeat('abcdefghij', 10)
  ia = (/ (i * 11, i = 1, 12) /)
  x = 2.5
  c = (1.5, -0.25)
  l = .true.
  open(6, delim='apostrophe')
  write(6, g)
  write(buf, g)
  s = ' '
  ia = 0
  x = 0
  c = 0
  l = .false.
  read(buf, g)
  print '(A)', trim(s(91:100))
  print '(12I4)', ia
  print '(3F6.2,L2)', x, c, l
  print *, 7, 2.5
end program
