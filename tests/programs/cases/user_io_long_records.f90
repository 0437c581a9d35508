program user_io_long_records
  ! wide report lines: records longer than the file buffers and long A fields
  implicit none
  character(len=6000) :: big, back
  character(len=300) :: mid
  character(len=1) :: c
  integer :: i, n, ios, lens(5), nrec
  real :: row(500)
  do i = 1, len(big)
    big(i:i) = achar(iachar('a') + mod(i-1, 26))
  end do
  mid = big(1:300)
  open(80, file='wide.txt', status='replace', recl=20000)
  write(80,'(A)') big
  write(80,'(A1000,A)') mid, '|'
  write(80,'(A300,A)') big, '<'
  write(80,'(A)') big(1:4100) // big(1:4100)
  row = (/ (0.5 * i, i = 1, 500) /)
  write(80,'(500F9.2)') row
  close(80)
  open(80, file='wide.txt', status='old', recl=20000)
  nrec = 0
  do
    back = ''
    read(80,'(A)', iostat=ios) back
    if (ios /= 0) exit
    nrec = nrec + 1
    lens(min(nrec,5)) = len_trim(back)
  end do
  write(*,'(A,I3,A,5I6)') 'records', nrec, ' lengths', lens
  rewind(80)
  read(80,'(A)') back
  write(*,'(A,L2)') 'first equal', back == big
  read(80,'(A)') back
  write(*,'(A,"[",A,"]")') 'second ends', back(995:1001)
  write(*,'(A,I5)') 'blanks before', index(back, 'a') 
  read(80,'(A)') back
  write(*,'(A,"[",A,"]")') 'third ends', back(296:301)
  read(80,'(4090X,A20)') mid(1:20)
  write(*,'(A,"[",A,"]")') 'fourth at 4091', mid(1:20)
  read(80,*) row
  write(*,'(A,3F9.2)') 'row', row(1), row(250), row(500)
  close(80, status='delete')
  ! list-directed write of a long string into a file of default record length
  open(81, file='wide2.txt', status='replace')
  write(81,*) big(1:3000), 12
  write(81,'(3000A1)') (big(i:i), i = 1, 3000)
  close(81)
  open(81, file='wide2.txt', status='old')
  read(81,'(A)') back
  n = len_trim(back)
  write(*,'(A,I6,1X,A)') 'list line', n, back(n-4:n)
  read(81,'(A)') back
  write(*,'(A,I6,L2)') 'A1 line', len_trim(back), back(1:3000) == big(1:3000)
  close(81, status='delete')
  ! a record longer than RECL= is an error on output
  open(82, file='narrow.txt', status='replace', recl=10)
  write(82,'(A)', iostat=ios) 'short'
  write(*,'(A,I3)') 'fits', ios
  write(82,'(A)', iostat=ios) 'much longer than ten'
  write(*,'(A,L2)') 'too long fails', ios /= 0
  close(82, status='delete')
  ! character output to standard output: one long line
  write(*,'(A)') big(1:200)
  write(*,'(25A8)') (big(8*i-7:8*i), i = 1, 25)
  c = 'z'
  write(*,'(120A1)') (c, i = 1, 120)
end program user_io_long_records
