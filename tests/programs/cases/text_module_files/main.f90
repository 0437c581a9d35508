program textlib_user
  use textlib
  implicit none
  integer :: i
  character(len=20) :: line
  call put('alpha', 'one')
  call put('beta', 'two')
  call put('alpha', 'uno')
  do i = 1, used
    write(*,'(A,"=",A,I3)') table(i)%key, trim(table(i)%value), table(i)%hits
  end do
  write(*,'(A)') bracket('mid', '**'), bracket(units(3), '|')
  write(*,'(I0)') len(bracket(units(1)(1:2), '<>'))
  line = ' ;, first,second'
  write(*,'("[",A,"]")') trim(first_token(line))
  write(*,'("[",A,"]")') trim(first_token(line(11:)))
  write(*,'(A,1X,A)') table(3)%key, units(2)(1:2) // delims(2:2)
end program textlib_user
