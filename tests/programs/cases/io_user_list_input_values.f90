program io_user_list_input_values
  implicit none
  character(len=8) :: s(3)
  integer :: i(4), ios
  real :: a(3)
  logical :: lg(3)
  complex :: z(2)
  character(len=12) :: c
  s = '-'
  read(*,*) s
  print '(3(A,"|"))', s
  s = '-'
  read(*,*) s
  print '(3(A,"|"))', s
  i = -1
  read(*,*) i
  print '(4I4)', i
  lg = .false.
  read(*,*) lg
  print '(3L2)', lg
  a = -1
  read(*,*) a
  print '(3F8.2)', a
  s = '-'
  read(*,*) s
  print '(3(A,"|"))', s
  z = (9,9)
  read(*,*) z
  print '(4F6.2)', z
  i = -1
  read(*,*) i
  print '(4I4)', i
  read(*,*) c
  print '(A,"|")', c
  read(*,*) c
  print '(A,"|")', c
  i = -1
  read(*,*,iostat=ios) i
  print '(4I4,L2)', i, ios /= 0
end program
