program user_io_error_recovery
  ! reads a messy data file and recovers from every kind of bad record
  implicit none
  integer :: ios, n, good, bad, i, k
  real :: x
  character(len=20) :: word
  character(len=80) :: line
  open(70, file='messy.txt', status='replace')
  write(70,'(A)') '12'
  write(70,'(A)') 'abc'
  write(70,'(A)') '7.5'
  write(70,'(A)') '  -3'
  write(70,'(A)') '1e'
  write(70,'(A)') ''
  write(70,'(A)') '99999999999'
  write(70,'(A)') '42'
  close(70)
  open(70, file='messy.txt', status='old')
  good = 0; bad = 0
  do i = 1, 20
    read(70, *, iostat=ios) n
    if (ios < 0) exit
    if (ios > 0) then
      bad = bad + 1
      write(*,'(A,I3)') 'bad record at', i
      cycle
    end if
    good = good + 1
    write(*,'(A,I12)') 'value', n
  end do
  write(*,'(A,2I4)') 'good/bad', good, bad
  ! the same with ERR= and END= labels
  rewind(70)
  k = 0
10 continue
  k = k + 1
  read(70, '(I5)', err=20, end=30) n
  write(*,'(A,I3,I8)') 'fmt', k, n
  goto 10
20 write(*,'(A,I3)') 'err branch at', k
  goto 10
30 write(*,'(A,I3)') 'end branch at', k
  ! after END= the file can be rewound and read again
  rewind(70)
  read(70, *) n
  write(*,'(A,I4)') 'first again', n
  ! reading a character record into a real field
  read(70, '(F10.0)', iostat=ios) x
  write(*,'(A,L2)') 'F of abc fails', ios > 0
  close(70, status='delete')
  ! EOR with a nonadvancing read on a short record
  open(71, file='short.txt', status='replace')
  write(71,'(A)') 'ab'
  write(71,'(A)') 'cdefgh'
  rewind(71)
  word = '#'
  read(71, '(A5)', advance='no', eor=40, size=n) word
  write(*,'(A)') 'no eor?'
40 write(*,'(A,I3,1X,"[",A,"]")') 'eor size', n, trim(word)
  read(71, '(A3)', advance='no', iostat=ios, size=n) word
  write(*,'(A,I3,I3,1X,A)') 'next', ios, n, word(1:3)
  read(71, '(A)', advance='no', iostat=ios, size=n) word
  write(*,'(A,L2,I3,1X,A)') 'rest', ios < 0, n, trim(word)
  read(71, '(A)', iostat=ios) word
  write(*,'(A,L2)') 'then end', ios < 0
  close(71, status='delete')
  ! unit numbers that are not allowed
  k = -5
  write(k, '(A)', iostat=ios) 'x'
  write(*,'(A,L2)') 'negative unit fails', ios > 0
  ! a format error found at run time
  line = '(I3,W5)'
  write(*, line, iostat=ios) 5
  write(*,'(A,L2)') 'bad format fails', ios > 0
  ! unformatted read of a formatted file
  open(72, file='fmt.txt', status='replace', form='formatted')
  write(72,'(A)') 'text'
  close(72)
  open(72, file='fmt.txt', status='old', form='formatted')
  read(72, iostat=ios) n
  write(*,'(A,L2)') 'unformatted on formatted fails', ios > 0
  close(72, status='delete')
end program user_io_error_recovery
