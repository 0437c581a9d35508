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
  call more_positions()
contains
  subroutine more_positions()
    implicit none
    integer :: i, a(8), ios
    character(len=40) :: s, t(4)
    real :: x, y
    complex(8) :: z8
    a = (/ (i, i = 1, 8) /)
    ! reversion to a group with its repeat count
    write(*,'(I2,2(1X,I2,"*"))') a
    write(*,'(I2,2(1X,I2),1X,2(I2,"|"))') a
    ! trailing X and T beyond the data do not lengthen the record
    write(*,'(A,5X)') 'ab'
    write(*,'(A,T20)') 'cd'
    write(*,'(A,T20,TL15,A)') 'ef', 'g'
    write(*,'(A,"|")') 'end'
    ! T backwards overwrites
    write(*,'(A,T2,A)') 'xxxxx', 'yy'
    write(*,'(3A,TL2,A)') 'ab', 'cd', 'ef', 'Z'
    ! input: slash skips records, T beyond the end reads blanks
    t(1) = '11 22'
    t(2) = '33 44'
    t(3) = '55 66'
    t(4) = '77'
    read(t, '(I2,/,I2,TR1,I2)') a(1:3)
    write(*,'(3I4)') a(1:3)
    read(t, '(T30,I2,T1,I2)') a(1:2)
    write(*,'(2I4)') a(1:2)
    read(t, '(//I2,T4,I2)') a(1:2)
    write(*,'(2I4)') a(1:2)
    read(t, '(I2/)') a(1)
    read(t(3:4), '(2I3)', iostat=ios) a(1:4)
    write(*,'(I4,L2)') a(1), ios /= 0
    ! empty list-directed read skips a record
    open(3, file='p7.txt', status='replace')
    write(3,'(A)') '1 2 3', '4 5 6', '7 8 9'
    rewind(3)
    read(3,*)
    read(3,*) a(1)
    write(*,'(I3)') a(1)
    read(3,'()')
    read(3,'(A)', iostat=ios) s
    write(*,'(L2)') ios < 0
    close(3, status='delete')
    ! slash inside a quoted string and after a repeat count
    s = '"a/b" 2*/ 9'
    t = 'z'
    read(s, *) t
    write(*,'(4("[",A,"]"))') (trim(t(i)), i = 1, 4)
    ! complex(8) from two records with blanks
    s = '( 1.25d0 , -2.5 )'
    read(s, *) z8
    write(*,'(2F10.4)') z8
    ! P on input without an exponent, and a negative scale
    s = '  12.5  125'
    read(s, '(-1P,F6.0,1P,F5.1)') x, y
    write(*,'(2F10.4)') x, y
    ! F input with more digits than the field would show
    s = '123456789'
    read(s, '(F9.4)') x
    write(*,'(F12.4)') x
    ! E output of REAL(8) with a three-digit exponent
    write(*,'(E12.4,1X,D12.4,1X,ES12.4)') 1.0d100, 2.5d-200, 3.0d150
    write(*,'(EN12.3)') 1.0d-100
    write(*,'(G12.4)') 1.0d100
    ! colon with nothing left in a nested group
    write(*,'(2(I3,:,"/"),:,"end")') 7, 8
    write(*,'(2(I3,:,"/"),"end")') 7, 8
  end subroutine more_positions
end program user_io_positioning
