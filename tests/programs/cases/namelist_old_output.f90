! Namelist WRITE under the FORTRAN 77 forms (run-time option X): the
! group name, the objects and "&end" on records of their own; CHARACTER
! values keep their apostrophes under DELIM='NONE'; on an internal file
! the three records are read back.
program namelist_old_output
  integer :: i, k
  real :: x
  character(len=3) :: c(2)
  character(len=40) :: r(3)
  namelist /n/ i, x
  namelist /m/ k
  namelist /a/ c
  i = 5
  x = 1.5
  c(1) = "AB'"
  c(2) = "CD "
  write (*, nml=n)
  write (*, nml=a)
  k = 3
  write (r, nml=m)
  print '(a)', (trim(r(i)) // '|', i = 1, 3)
  k = 0
  read (r, nml=m)
  print '(i3)', k
end program
