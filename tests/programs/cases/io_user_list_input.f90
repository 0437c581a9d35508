program io_user_list_input
  implicit none
  integer :: i, j, k, n(6), ios
  real :: a, b
  complex :: z, zz(2)
  character(len=10) :: s, t
  logical :: l
  double precision :: d
  i = -1; j = -1; k = -1
  read(*,*) i, j, k
  print '(3I6)', i, j, k
  n = -9
  read(*,*) n
  print '(6I4)', n
  i = -1; j = -1; k = -1
  read(*,*) i, j, k
  print '(3I6)', i, j, k
  read(*,*) s, t
  print '(A,"|",A,"|")', s, t
  read(*,*) z, zz
  print '(6F8.3)', z, zz
  read(*,*) l, a, d
  print '(L2,F8.3,F12.5)', l, a, d
  n = 0
  read(*,*) n(1:3)
  print '(6I4)', n
  read(*,*) s
  print '(A,"|")', s
  read(*,*) i, s
  print '(I4,A,"|")', i, s
  a = 1; b = 2
  read(*,*) a, b
  print '(2F8.3)', a, b
  read(*,*,iostat=ios) i
  print *, 'bad int ios>0', ios > 0
  read(*,*,iostat=ios) i
  print *, 'eof ios<0', ios < 0
end program
