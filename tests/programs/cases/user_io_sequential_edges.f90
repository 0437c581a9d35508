program user_io_sequential_edges
  implicit none
  integer :: i, n, ios, a(10), sz
  character(len=12) :: s
  real :: m(4,4)
  type rec
    character(len=5) :: tag
    integer :: v(3)
    double precision :: x
  end type rec
  type(rec) :: r(2), q(2)
  ! unformatted strided sections and derived types with character parts
  m = reshape((/ (real(i), i = 1, 16) /), (/ 4, 4 /))
  r(1) = rec('first', (/ 1, 2, 3 /), 1.5d0)
  r(2) = rec('secnd', (/ 4, 5, 6 /), -2.5d0)
  open(3, file='p3.bin', form='unformatted', status='replace')
  write(3) m(1:4:2, 2:4), r
  write(3) (m(i,i), i = 1, 4)
  rewind(3)
  m = 0
  read(3) m(2:3, 1:3), q
  write(*,'(4F5.1)') m
  write(*,'(A,3I2,F6.2,1X,A,3I2,F6.2)') q(1)%tag, q(1)%v, q(1)%x, q(2)%tag, q(2)%v, q(2)%x
  read(3) a(1:1)
  write(*,'(A,Z10)') 'bits of 1.0', a(1)
  close(3, status='delete')
  ! rewind and write truncates the rest of a sequential file
  open(4, file='p3.txt', status='replace')
  write(4,'(I3)') (i, i = 1, 5)
  rewind(4)
  read(4,'(I3)') n
  read(4,'(I3)') n
  write(4,'(I3)') 99
  rewind(4)
  n = 0
  do
    read(4,'(I3)', iostat=ios) i
    if (ios /= 0) exit
    n = n + 1
    a(n) = i
  end do
  write(*,'(A,I3,A,5I4)') 'count', n, ':', a(1:n)
  ! endfile in the middle, then backspace over the end of file
  rewind(4)
  read(4,'(I3)') i
  endfile(4)
  backspace(4)
  backspace(4)
  read(4,'(I3)') i
  write(*,'(A,I4)') 'after endfile+2 backspaces', i
  read(4,'(I3)', iostat=ios) i
  write(*,'(A,L2)') 'then eof', ios < 0
  close(4)
  ! PAD='NO' turns a short record into an error
  open(4, file='p3.txt', status='old', pad='no')
  read(4,'(I5)', iostat=ios) i
  write(*,'(A,L2)') 'short with pad=no fails', ios /= 0
  close(4)
  open(4, file='p3.txt', status='old', pad='yes')
  read(4,'(I5)', iostat=ios) i
  write(*,'(A,I3,I4)') 'pad=yes', ios, i
  close(4, status='delete')
  ! a last line without a line end, and tabs in list input
  open(5, file='p3b.txt', status='replace', form='formatted')
  write(5,'(A)') '1'//achar(9)//'2'//achar(9)//achar(9)//'3'
  close(5)
  open(5, file='p3b.txt', status='old', position='append')
  write(5,'(A)', advance='no') 'last'
  close(5)
  open(5, file='p3b.txt', status='old')
  read(5,*) a(1:3)
  write(*,'(3I3)') a(1:3)
  read(5,'(A)', iostat=ios) s
  write(*,'(A,I3,1X,A)') 'last', ios, trim(s)
  read(5,'(A)', iostat=ios) s
  write(*,'(A,L2)') 'eof', ios < 0
  rewind(5)
  read(5,'(A)', advance='no', size=sz, iostat=ios) s
  write(*,'(A,I3,L2)') 'tab line size', sz, ios < 0
  close(5, status='delete')
end program user_io_sequential_edges
