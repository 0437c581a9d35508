program user_io_integer_edits
  implicit none
  integer :: vals(7) = (/ 0, 1, -1, 255, -4096, 2147483647, -2147483647 /)
  integer :: i, n
  integer(2) :: h
  integer(1) :: k
  character(len=40) :: line
  write(*,'(A)') '   value        I8     I8.5          B16        O12      Z9'
  do i = 1, size(vals)
    if (vals(i) >= 0) then
      write(*,'(I11,1X,I8,1X,I8.5,1X,B16.8,1X,O12,1X,Z9.4)') vals(i), vals(i), vals(i), &
           vals(i), vals(i), vals(i)
    else
      write(*,'(I11,1X,I8,1X,I8.5)') vals(i), vals(i), vals(i)
    end if
  end do
  ! zero with .0 minimum digits gives a blank field
  write(*,'(A,I4.0,A,B4.0,A,O4.0,A,Z4.0,A)') '[', 0, '][', 0, '][', 0, '][', 0, ']'
  ! sign control
  write(*,'(SP,I5,I5,SS,I5,S,I5)') 12, -12, 12, 12
  write(*,'(SP,3I4,/,SS,3I4)') 1, 2, 3, 4, 5, 6
  ! field overflow
  write(*,'(I3,1X,I2,1X,B3,1X,Z2)') 12345, -5, 15, 4096
  ! I0 style: minimal width
  write(*,'(I0,1X,I0,1X,I0)') 7, -300, 2147483647
  write(*,'(B0,1X,O0,1X,Z0)') 10, 64, 48879
  ! smaller kinds
  h = -32768
  k = 127
  write(*,'(I7,1X,I5,1X,Z4,1X,B8)') h, k, 32767_2, k
  ! reading binary, octal and hex fields
  line = '1011 777 ff  7fffffff'
  read(line,'(B4,1X,O3,1X,Z2,2X,Z8)') vals(1:4)
  write(*,'(4I12)') vals(1:4)
  ! blanks inside an integer field, BN and BZ
  line = ' 1 2 3'
  read(line,'(BN,I6)') n
  write(*,'(A,I8)') 'BN ', n
  read(line,'(BZ,I6)') n
  write(*,'(A,I8)') 'BZ ', n
  read(line,'(BZ,I3,BN,I3)') vals(1:2)
  write(*,'(A,2I8)') 'mix', vals(1:2)
  ! signs on input
  line = '  +42 -17  -0'
  read(line,'(3I5)') vals(1:3)
  write(*,'(3I5)') vals(1:3)
  ! a field that is entirely blank reads as zero
  line = '     9'
  read(line,'(I5,I1)') vals(1:2)
  write(*,'(2I5)') vals(1:2)
  ! table of powers of two in all four radixes
  do i = 0, 30, 6
    write(*,'(I10,1X,B31,1X,O11,1X,Z8)') 2**i, 2**i, 2**i, 2**i
  end do
end program user_io_integer_edits
