program user_io_prompt_reader
  ! an interactive style reader: prompts without advancing, reads lines in
  ! pieces and counts characters with SIZE=
  implicit none
  character(len=1) :: ch
  character(len=8) :: chunk
  character(len=100) :: line
  integer :: ios, n, total, nlines, nwords, sz, i, a, b
  real :: x
  logical :: inword
  write(*,'(A)', advance='no') 'name? '
  read(*,'(A)') line
  write(*,'(A)') 'hello, '//trim(line)
  write(*,'(A)', advance='no') 'count: '
  write(*,'(I3)', advance='no') 1
  write(*,'(I3)', advance='no') 2
  write(*,'(I3)') 3
  write(*,'(A)', advance='no') ''
  write(*,'(A)') 'after empty'
  ! read the lines in chunks of eight characters until a line "end"
  nlines = 0; nwords = 0; total = 0
  do
    line = ''
    n = 0
    do
      chunk = '????????'
      read(*,'(A8)', advance='no', iostat=ios, size=sz) chunk
      line(n+1:n+sz) = chunk(1:sz)
      n = n + sz
      if (ios /= 0) exit
    end do
    if (ios > 0) then
      write(*,'(A)') 'read error'
      exit
    end if
    if (line(1:3) == 'end') exit
    nlines = nlines + 1
    total = total + n
    inword = .false.
    do i = 1, n
      ch = line(i:i)
      if (ch /= ' ' .and. .not. inword) nwords = nwords + 1
      inword = ch /= ' '
    end do
    write(*,'(I2,I4,1X,"[",A,"]",1X,"[",A,"]")') nlines, n, line(1:n), chunk
  end do
  write(*,'(A,3I5)') 'lines words chars', nlines, nwords, total
  ! numbers on one line read with separate nonadvancing fields
  read(*,'(I3)', advance='no') a
  read(*,'(F6.2)', advance='no') x
  read(*,'(1X,I2)') b
  write(*,'(I4,F8.3,I4)') a, x, b
  ! PAD='YES' on standard input: a short record padded with blanks
  read(*,'(I3,I3,I3)') a, b, n
  write(*,'(3I4)') a, b, n
  ! T and X in a nonadvancing read
  read(*,'(T4,A2)', advance='no') chunk(1:2)
  read(*,'(TL4,A3)') chunk(3:5)
  write(*,'(A)') chunk(1:5)
  ! end of file while reading nonadvancing
  read(*,'(A)', advance='no', iostat=ios, size=sz) chunk
  write(*,'(A,L2,I3)') 'eof', ios < 0, sz
end program user_io_prompt_reader
