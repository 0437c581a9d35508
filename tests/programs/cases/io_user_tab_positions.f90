program io_user_tab_positions
  implicit none
  character(len=20) :: s, u
  integer :: i, j, k
  write(*,'("abc",TL10,"X")')
  write(*,'(A)',advance='no') 'hello'
  write(*,'(TL10,"Y",T3,"Z")')
  write(*,'(A)',advance='no') '12345'
  write(*,'(TR2,"Q")')
  write(*,'("abcdef",T2,TR1,"W",TL3,"V")')
  write(*,'(T3,"a",T1,"b",T10,"")')
  write(*,'(T3,"a",T1,"b",T10,A)') ''
  write(*,'(A,T1)') 'kept'
  s = 'abcdefghij'
  read(s,'(T8,A3,TL6,A2,T1,A1)') u(1:3), u(4:5), u(6:6)
  print '(A)', u(1:6)
  read(s,'(TL5,A2)') u(1:2)
  print '(A)', u(1:2)
  read(s,'(T15,A3)') u(1:3)
  print '(A,"|")', u(1:3)
  s = '123456789'
  read(s,'(T7,I2,T1,I2,TR2,I2)') i, j, k
  print *, i, j, k
  read(*,'(A3)',advance='no') u
  read(*,'(T2,A3)',advance='no') s
  read(*,'(TL3,A4)') u(5:8)
  print '(A,"|",A,"|")', s(1:3), u(1:8)
end program
