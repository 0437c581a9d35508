! NAMELIST statements the compiler refuses: a group name without its
! opening slash, an empty group before the next one, and an object not
! followed by a comma, a slash or the end.
program namelist_statement_errors
  integer :: i, c, d
  namelist g/ i
  namelist /g/ /h/ c
  namelist /k/ i (d)
  write (*, nml=h)
end program
