! A complex constant in list-directed input for an item that is not COMPLEX
! is an error: the item keeps its value and the statement ends.
program list_input_complex_mismatch
  implicit none
  integer :: i(2), ios
  real(8) :: v(3)
  logical :: l
  complex :: z(2)
  character(len=30) :: line
  v = -1; i = -1; l = .false.; z = (0.0, 0.0)
  line = '1d2 .5 , (1,2) '
  read(line, *, iostat=ios) v
  print '(L2,3F8.2)', ios > 0, v
  line = '(1,2) 5'
  read(line, *, iostat=ios) i
  print '(L2,2I4)', ios > 0, i
  line = '(1.5,2) T'
  read(line, *, iostat=ios) l
  print '(2L2)', ios > 0, l
  line = '2*(1,2)'
  read(line, *, iostat=ios) z(1), v(1)
  print '(L2,2F6.2,F8.2)', ios > 0, z(1), v(1)
  line = '(1.5, -2) 2*(3,4)'
  read(line, *, iostat=ios) z, v(2)
  print '(L2,4F6.2,F8.2)', ios > 0, z, v(2)
  line = '(3,4) 7'
  read(line, *, iostat=ios) z(1), i(1)
  print '(L2,2F6.2,I4)', ios /= 0, z(1), i(1)
end program
