program string_edges
  implicit none
  character(len=10) :: s, cells(5)
  character(len=0) :: empty(3)
  character(len=8) :: fmtparts(3)
  character(len=12) :: fm
  character(len=*), parameter :: days(3) = (/ 'Mon', 'Tue', 'Wed' /)
  type item
    character(len=4) :: code
    integer :: n
  end type
  type(item) :: items(3)
  integer :: i, j, n, ios, iv(2)
  character(len=3) :: abc

  ! overlapping assignments
  s = 'abcdefghij'
  s(2:6) = s(1:5)
  write(*,'(A)') s
  s = 'abcdefghij'
  s(1:5) = s(2:6)
  write(*,'(A)') s
  s = 'abcdefghij'
  s = s(4:)
  write(*,'("[",A,"]")') s
  s = 'abcdefghij'
  s = s(1:3) // s
  write(*,'("[",A,"]")') s
  ! zero-length entities and bounds
  n = 0
  i = 5
  j = 4
  s = 'xyz'
  s(i:j) = 'ignored'
  write(*,'("[",A,"]",I3,I3)') s, len(s(i:j)), len(empty)
  write(*,'("[",A,"]",I3)') trim('   '), len(trim('   '))
  write(*,'("[",A,"]",I3)') adjustl('   '), len_trim(adjustr('  a  '))
  write(*,'(I3,I3,I3)') index('ab', 'abc'), index('', ''), scan('', 'a')
  write(*,'(I3,I3,L2)') verify('', 'a'), len(repeat('', 5)), empty(1) == empty(2)
  write(*,'(I0)') len(repeat('ab', n))
  ! collating with characters past 127 and NUL
  write(*,'(4L2)') achar(200) > 'a', char(255) > char(1), achar(0) < ' ', 'a'//achar(200) > 'a'//'z'
  write(*,'(2I5)') iachar(achar(128)), ichar(s(11-10:1))
  ! select case with blank padding
  do i = 1, 3
    select case (days(i) // '  ')
    case ('Mon')
      write(*,'(A)') 'start'
    case ('Tue', 'Wed   ')
      write(*,'(A)') 'middle'
    end select
  end do
  ! internal files: strided sections and components
  cells = '..........'
  write(cells(1:5:2), '(I4)') 11, 22, 33
  write(*,'(5("[",A,"]"))') cells
  read(cells(5:1:-2), '(I4)') iv, n
  write(*,'(3I4)') iv, n
  items%code = (/ '  7 ', ' 8  ', '9   ' /)
  read(items%code, '(I4)') (items(i)%n, i = 1, 3)
  write(*,'(3I3)') items%n
  write(items%code, '(A2,I2)') ('c', i*5, i = 1, 3)
  write(*,'(3("[",A,"]"))') items%code
  write(items(2)%code(2:3), '(I2.2)') 4
  write(*,'(A)') items(2)%code
  ! a format held in a character array
  fmtparts(1) = '(A,'
  fmtparts(2) = 'I3,'
  fmtparts(3) = '" end")'
  write(*, fmtparts) 'value', 42
  fm = '  (2i3 ,a) x'
  write(*, fm) 1, 2, 'z'
  write(*, '(g5.0,g8.2,g6.1,g4.0)') 12, 'chars', .true., 7
  write(*, '(F0.0,1X,F0.1,1X,F0.2,1X,F4.0)') 7.6, 0.04, -1.005, 0.4
  write(*, '(I0,1X,I0,1X,I0)') -2147483647-1, 0, 1
  write(*,'(A)') ''
  write(*,'(A,A)') 'x', ''
  ! array constructor of computed strings
  cells(1:3) = (/ (achar(64+i)//'-'//days(i), i = 1, 3) /)
  write(*,'(3A)') cells(1:3)
  abc = transfer(iachar('A') + 256*iachar('B') + 65536*iachar('C'), abc)
  write(*,'(A)') abc
  i = transfer('WXYZ', i)
  write(*,'(Z8)') i
  ! concatenation of function results of run-time length
  write(*,'(A)') twice('ab') // twice(twice('c')) // '|'
  write(*,'(I0)') len(twice(s(1:3)) // twice(''))
  write(*,'(I0)') index(twice('xyz'), twice('zx'))
  s = '  12,34  '
  read(s, *, iostat=ios) iv
  write(*,'(2I4,I2)') iv, ios
contains
  function twice(a) result(r)
    character(len=*), intent(in) :: a
    character(len=2*len(a)) :: r
    r = a // a
  end function
end program string_edges
