program list_edges
  implicit none
  character(len=60) :: line
  character(len=8) :: a, b, c
  integer :: i, j, k, ios, v(6)
  real :: x, y
  logical :: l1, l2, l3
  complex :: z
  double precision :: d
  ! character values: quoted with separators inside, unquoted
  line = "'a,b/c' ""x'y"" plain/ignored"
  a = '?'; b = '?'; c = '?'
  read(line, *) a, b, c
  write(*,'(3("[",A,"]"))') a, b, c
  line = 'one,two , three'
  read(line, *) a, b, c
  write(*,'(3("[",A,"]"))') a, b, c
  line = '2*dup last'
  read(line, *) a, b, c
  write(*,'(3("[",A,"]"))') a, b, c
  line = "2*'ab cd' , ,"
  a = 'keep'; b = 'keep'; c = 'keep'
  read(line, *) a, b, c
  write(*,'(3("[",A,"]"))') a, b, c
  ! null values leave items unchanged
  v = (/ 1, 2, 3, 4, 5, 6 /)
  line = ',,7,,, 8'
  read(line, *) v
  write(*,'(6I3)') v
  v = 0
  line = '2*,3*9 /'
  read(line, *) v
  write(*,'(6I3)') v
  ! logical forms
  line = 't .F. .true. '
  read(line, *) l1, l2, l3
  write(*,'(3L2)') l1, l2, l3
  line = 'Tuesday F.alse .t'
  read(line, *) l1, l2, l3
  write(*,'(3L2)') l1, l2, l3
  ! real forms
  line = '1.5e2 -.25 3 1.0D-1 +4.'
  read(line, *) x, y, i, d
  write(*,'(2F10.3,I3,F8.3)') x, y, i, d
  line = '1.5e2 -.25 3 1.0D-1 ( 4. , -5 )'
  read(line, *) x, y, i, d, z
  write(*,'(2F10.3,I3,F8.3,2F6.1)') x, y, i, d, z
  line = '2*1.25 2*7'
  read(line, *) x, y, i, j
  write(*,'(2F8.3,2I3)') x, y, i, j
  ! errors
  line = '12 abc'
  read(line, *, iostat=ios) i, j
  write(*,'(A,L2)') 'letters for integer:', ios > 0
  line = '1.5'
  read(line, *, iostat=ios) i
  write(*,'(A,L2)') 'real for integer:', ios > 0
  line = '5 6'
  read(line, *, iostat=ios) i, j, k
  write(*,'(A,L2,2I3)') 'too few values:', ios < 0, i, j
  line = '0*5'
  read(line, *, iostat=ios) i
  write(*,'(A,L2)') 'zero repeat:', ios /= 0
  line = '(1.0 2.0)'
  read(line, *, iostat=ios) z
  write(*,'(A,L2)') 'complex without comma:', ios > 0
  line = ' 99999999999'
  read(line, *, iostat=ios) i
  write(*,'(A,L2)') 'integer overflow:', ios > 0
end program list_edges
