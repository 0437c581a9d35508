program user_io_positioning
  implicit none
  character(len=60) :: rec
  character(len=6) :: name
  integer :: id, qty
  real :: price
  logical :: flag, flags(4)
  character(len=3) :: code
  character(len=10) :: longa
  integer :: i
  ! column layout with T, TL, TR and X
  write(*,'(T10,A,T1,A,T20,I3)') 'middle', 'start', 42
  write(*,'(A,TL3,A,TR4,A)') 'abcdef', 'XYZ', 'end'
  write(*,'(5X,A,T3,A)') 'fifth', '>'
  write(*,'(A,T30,A)') 'left', '|'
  ! slashes make records, empty records too
  write(*,'(A,//,A,/)') 'one', 'three'
  write(*,'(A)') 'after'
  ! colon stops when the list is exhausted
  write(*,'(3(I2,:,","))') 1, 2, 3
  write(*,'(3(I2,:,","))') 1, 2
  write(*,'("x=",I3,:," y=",I3)') 5
  ! reading fixed columns from a record, fields out of order
  rec = 'WIDGET  0042   19.95   T  ABC'
  read(rec,'(A6,T9,I4,T15,F7.2,T24,L1,T27,A3)') name, id, price, flag, code
  write(*,'(A,"|",I5,"|",F8.2,"|",L2,"|",A)') name, id, price, flag, code
  read(rec,'(T9,I4,TL4,I2,TR2,I2)') id, qty, i
  write(*,'(3I6)') id, qty, i
  read(rec,'(A3,TL3,A6,1X,A)') code, name, longa
  write(*,'(A,"|",A,"|",A)') code, name, longa
  ! logical input forms
  rec = 'T .F. .true. FALSE'
  read(rec,'(L1,L4,L7,L6)') flags
  write(*,'(4L2)') flags
  ! A with width shorter and longer than the variable
  rec = 'abcdefghijklmnop'
  read(rec,'(A4,A12)') code, longa
  write(*,'("[",A,"][",A,"]")') code, longa
  write(*,'("[",A2,"][",A6,"]")') 'wxyz', 'pq'
  ! T past the end pads with blanks; trailing text after T back
  write(*,'(A,T12,A,T5,A)') 'ab', 'cd', 'EF'
  ! a table with tab stops
  do i = 1, 3
    write(*,'(T2,I1,T6,A,T15,F6.2)') i, repeat('*', i), i * 1.5
  end do
end program user_io_positioning
