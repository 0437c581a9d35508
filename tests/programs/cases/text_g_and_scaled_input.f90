program g_input
  implicit none
  character(len=40) :: rec
  integer :: i
  real :: x, y
  logical :: l
  character(len=5) :: s
  double precision :: d
  rec = '   42  2.5E1   T hello 1.25'
  read(rec, '(G5.0,G7.2,G4.0,G6.0,G5.2)') i, x, l, s, y
  write(*,'(I4,F8.2,L2,1X,A,F8.3)') i, x, l, s, y
  rec = ' 12.5E3  1234  -0.5D-2'
  read(rec, '(EN8.1,ES6.0,D8.2)') x, y, d
  write(*,'(3ES12.4)') x, y, d
  write(*,'(G12.4E1,G12.4)') 1.0d5, 1.0d-5
  write(*,'(G10.3,G10.3)') 123.4, 1234.5
  write(*,'(3G11.4)') 0.0001, 0.001, 99999.
  write(*,'(G8.1,G8.1)') 0.96, 9.6
end program g_input
