program spanning_input
  implicit none
  character(len=12) :: a, b
  integer :: i, j
  complex :: z
  read(*,*) a, b
  write(*,'("[",A,"][",A,"]")') a, b
  read(*,*) i, z, j
  write(*,'(I3,2F6.1,I3)') i, z, j
  read(*,*) a
  write(*,'("[",A,"]")') a
end program spanning_input
