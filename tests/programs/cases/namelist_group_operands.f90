! A namelist group's name is no data object: as an operand or an actual
! argument, also inside a READ's format expression (a mistyped READ
! keyword, `readx (text, nml=g)`), it is refused.
program namelist_group_operands
  implicit none
  character(len=20) :: text
  integer :: k
  real :: xyz
  namelist /g/ k
  text = '&g k=3 /'
  readx (text, nml=g)
  read xyz(3.0, nml=g)
  k = g + 1
  print *, k
end program
