program internal_io
  implicit none
  character(len=80) :: line
  character(len=20) :: fields(6)
  character(len=12) :: cells(3)
  integer :: ios, n, i, ivals(5), total
  real :: r, rv(3)
  double precision :: dv
  logical :: lv
  complex :: z
  character(len=10) :: name

  ! parse numbers from strings with recovery
  fields(1) = '123'
  fields(2) = '  -45  '
  fields(3) = '12x'
  fields(4) = ''
  fields(5) = '3.5e2'
  fields(6) = '+7'
  total = 0
  do i = 1, 6
    read(fields(i), *, iostat=ios) n
    if (ios == 0) then
      total = total + n
      write(*,'(A,I0,A,I0)') 'field ', i, ' ok: ', n
    else if (ios < 0) then
      write(*,'(A,I0,A)') 'field ', i, ' empty'
    else
      write(*,'(A,I0,A)') 'field ', i, ' bad'
    end if
  end do
  write(*,'(A,I0)') 'total ', total
  ! formatted internal read with BN/BZ
  line = ' 1 2  3'
  read(line, '(BN,I7)') n
  write(*,'(I0)') n
  read(line, '(BZ,I7)') n
  write(*,'(I0)') n
  read(line, '(I2,BZ,I3,BN,I2)') ivals(1:3)
  write(*,'(3I6)') ivals(1:3)
  ! F input with implied decimal and scale
  line = '12345 1.5 -2.5E1'
  read(line, '(F5.2,F4.1,F7.1)') rv
  write(*,'(3F10.3)') rv
  read(line, '(2PF5.2)') r
  write(*,'(F10.4)') r
  read(line, '(T7,F3.1,TL3,F3.0)') rv(1:2)
  write(*,'(2F8.3)') rv(1:2)
  ! list-directed internal input with repeat counts, nulls and slash
  ivals = -1
  line = '3*7, ,2*'
  read(line, *) ivals
  write(*,'(5I4)') ivals
  ivals = -1
  line = '1 2 / 9 9'
  read(line, *) ivals
  write(*,'(5I4)') ivals
  line = "2.5, T, (1.0,-2.0), 'quoted, str' 4*0.5d0"
  read(line, *) r, lv, z, name, dv
  write(*,'(F6.2,1X,L1,1X,2F6.2,1X,A,F6.2)') r, lv, z, name, dv
  line = ' .false. hello 1e3 '
  read(line, *) lv, name, r
  write(*,'(L1,1X,A,F8.1)') lv, name, r
  ! reading from a character array: each element is a record
  cells(1) = '10 20'
  cells(2) = '30'
  cells(3) = '40 50 60'
  read(cells, *) ivals
  write(*,'(5I4)') ivals
  read(cells, '(I3)') ivals(1:3)
  write(*,'(3I4)') ivals(1:3)
  ! writing into a character array
  write(cells, '(I5)') 1, 2, 3
  write(*,'(3("[",A,"]"))') cells
  write(cells, '(A,I2)') 'a', 1, 'b', 2
  write(*,'(3("[",A,"]"))') cells
  ! end of record / end of file detection
  read(line, '(I3)', iostat=ios) n
  write(*,'(A,L1)') 'error on letters: ', ios > 0
  read(cells, *, iostat=ios) ivals
  write(*,'(A,L1)') 'eof on short array: ', ios /= 0
  line = '   '
  read(line, *, iostat=ios) n
  write(*,'(A,L1)') 'eof on blank line: ', ios < 0
  ! build a string piece by piece
  line = ''
  do i = 1, 5
    write(line(len_trim(line)+1:), '(I0,A)') i*i, ','
  end do
  write(*,'(A)') trim(line)
  write(line, '(A,F0.2,A,ES9.2)') 'pi=', 3.14159, ' e=', 2.71828
  write(*,'(A)') trim(line)
  write(line, '(3(I0,:,"-"))') 2026, 12, 20
  write(*,'(A)') trim(line)
  n = 0
  write(line, '(I5)', iostat=ios) 123456
  write(*,'(A,A,A,I0)') '[', line(1:5), '] ', ios
  write(line(1:3), '(I4)', iostat=ios) 12
  write(*,'(A,L1)') 'overflow record: ', ios /= 0
end program internal_io
