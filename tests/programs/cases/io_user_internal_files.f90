program io_user_internal_files
  implicit none
  type holder
    character(len=6) :: lines(3)
  end type
  type(holder) :: h
  character(len=6) :: rec(6)
  character(len=20) :: s
  integer :: i, j, n, ios, tot
  real :: x
  rec = '......'
  write(rec(1:5:2),'(I6)') 1, 2, 3
  print '(6(A,"|"))', rec
  rec = '......'
  write(rec(6:1:-2),'(I6)') 1, 2, 3
  print '(6(A,"|"))', rec
  read(rec(2:6:2),'(I6)') i, j, n
  print *, i, j, n
  s = 'abcdefghijklmnopqrst'
  write(s(5:10),'(I6.3)') 42
  print '(A)', s
  read(s(5:10),*) i
  print *, i
  h%lines = ' '
  write(h%lines,'(A/A)') 'one', 'two'
  print '(3(A,"|"))', h%lines
  write(h%lines(2),'(F6.2)') 3.14159
  print '(3(A,"|"))', h%lines
  tot = 0
  do i = 1, 5
    write(s,'(I3)') i*i
    read(s,*) j
    tot = tot + j
  end do
  print *, tot
  rec(1) = '10'; rec(2) = '20'; rec(3) = 'x'; rec(4) = '40'
  tot = 0
  do i = 1, 4
    read(rec(i),'(I6)',iostat=ios) j
    if (ios /= 0) then
      print *, 'bad at', i
      cycle
    end if
    tot = tot + j
  end do
  print *, tot
  n = 0
  do
    read(rec(n+1),*,iostat=ios,err=9,end=8) x
    n = n + 1
    if (n == 6) exit
  end do
8 print *, 'end', n
9 print *, 'err or done', n
  write(s,'(3I2)') (i, i = 1, 3)
  print '(A)', s
end program
