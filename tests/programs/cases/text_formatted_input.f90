program formatted_input
  implicit none
  character(len=72) :: rec
  character(len=4) :: a4
  character(len=12) :: a12
  integer :: i, j, k, ios, m(6)
  real :: x, y, z
  double precision :: d
  logical :: l1, l2, l3

  ! A input with widths shorter and longer than the variable
  rec = 'abcdefghijklmnopqrstuvwxyz'
  read(rec, '(A2,A6,A)') a4, a12(1:6), a12
  write(*,'("[",A,"][",A,"]")') a4, a12
  read(rec, '(A12)') a4
  write(*,'("[",A,"]")') a4
  read(rec, '(T5,A4,TL6,A4,TR2,A4)') a4, a12(1:4), a12(5:8)
  write(*,'("[",A,"][",A,"]")') a4, a12(1:8)
  ! integer fields, blanks, signs, comma terminated fields
  rec = '  12 -3 +45 6   7'
  read(rec, '(I4,I3,I4,I2,I2,I4)') m
  write(*,'(6I5)') m
  ! real fields: implied decimal, exponents with and without letter, scale
  rec = '   314 2.5E+03 1.5-2  7D1  .25'
  read(rec, '(F6.2,E8.0,F6.0,D5.0,F5.0)') x, y, z, d, x
  write(*,'(3ES14.5,F8.3)') y, z, d, x
  rec = '   314 2.5E+03 1.5-2  7D1  .25'
  read(rec, '(F6.2)') x
  write(*,'(F10.4)') x
  read(rec, '(-1P,F6.2)') x
  write(*,'(F10.4)') x
  read(rec, '(3P,F6.0,1X,E8.0)') x, y
  write(*,'(F10.4,ES12.4)') x, y
  ! logical input forms
  rec = ' T  .F  .true.x'
  read(rec, '(L2,L4,L8)') l1, l2, l3
  write(*,'(3L2)') l1, l2, l3
  ! hexadecimal, octal, binary input
  rec = '  ff 777 101101'
  read(rec, '(Z4,O4,B7)') i, j, k
  write(*,'(3I6)') i, j, k
  ! slash in an input format skips to the next record
  rec = '11 22'
  read(rec, '(I2,/,I2)', iostat=ios) i, j
  write(*,'(A,L1)') 'slash past end gives error: ', ios /= 0
  ! format reversion on input: each reversion takes a new record
  call read_pairs()
  ! errors: bad integer, bad real, value too long for record
  rec = '12a4'
  read(rec, '(I4)', iostat=ios) i
  write(*,'(A,L1)') 'bad int: ', ios > 0
  rec = '1.2.3'
  read(rec, '(F5.0)', iostat=ios) x
  write(*,'(A,L1)') 'bad real: ', ios > 0
  rec = '   '
  read(rec, '(I3,F3.0)', iostat=ios) i, x
  write(*,'(A,I2,F5.1,I2)') 'blank fields: ', i, x, ios
contains
  subroutine read_pairs()
    character(len=10) :: lines(3)
    integer :: v(6)
    lines(1) = ' 1 2 3'
    lines(2) = ' 4 5 6'
    lines(3) = ' 7 8 9'
    read(lines, '(I2,I2)') v
    write(*,'(6I3)') v
    read(lines, '(I2,(I2))') v(1:4)
    write(*,'(4I3)') v(1:4)
  end subroutine
end program formatted_input
