! Standard input with carriage return and line feed line ends: the
! carriage return is part of the line end, not of the record.
program io_user_crlf_input
  implicit none
  character(len=10) :: s, t
  integer :: i, j, sz, ios
  real :: x
  read(*,'(A)') s
  print '(A,"|",I3)', s, len_trim(s)
  read(*,*) i, j
  print '(2I4)', i, j
  read(*,'(I3)') i
  print '(I4)', i
  read(*,*) s, x
  print '(A,"|",F6.2)', s, x
  read(*,'(A)',advance='no',size=sz,iostat=ios) t
  print '(A,"|",I3,L2)', t, sz, ios < 0
  read(*,'(BZ,I2)') i
  print '(I5)', i
  read(*,*,iostat=ios) i
  print '(L2)', ios < 0
end program
