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
  call pending_records()
contains
  subroutine pending_records()
    implicit none
    character(len=40) :: line
    integer :: ios, n, i
    open(12, file='p20.txt', status='replace')
    write(12, '(A)', advance='no') 'part1'
    write(12, '(A)', advance='no') '-part2'
    rewind(12)
    read(12, '(A)') line
    write(*,'(A)') trim(line)
    read(12, '(A)', iostat=ios) line
    write(*,'(A,L2)') 'eof', ios < 0
    close(12)
    open(12, file='p20.txt', status='old', position='append')
    write(12, '(A)', advance='no') 'tail'
    close(12)
    open(12, file='p20.txt', status='old')
    n = 0
    do
      read(12, '(A)', iostat=ios) line
      if (ios /= 0) exit
      n = n + 1
      write(*,'(I2,1X,A)') n, trim(line)
    end do
    ! nonadvancing write then backspace
    rewind(12)
    write(12, '(A)') 'a1'
    write(12, '(A)', advance='no') 'b2'
    backspace(12)
    read(12, '(A)') line
    write(*,'(A,A)') 'after backspace: ', trim(line)
    ! nonadvancing write, then endfile
    rewind(12)
    write(12, '(I3)', advance='no') 7
    endfile(12)
    rewind(12)
    read(12, '(A)') line
    write(*,'(A,A,A)') '[', trim(line), ']'
    close(12, status='delete')
    ! nonadvancing reads mixed with advancing ones
    open(13, file='p20b.txt', status='replace')
    write(13, '(A)') '123456789', 'abcdefghi'
    rewind(13)
    read(13, '(I3)', advance='no') n
    read(13, '(I2)') i
    write(*,'(2I5)') n, i
    read(13, '(A3)', advance='no') line
    read(13, '(A3)', advance='no') line(4:)
    read(13, '(A)') line(7:)
    write(*,'(A)') trim(line)
    close(13, status='delete')
    ! nonadvancing output to standard output followed by list-directed
    write(*, '(A)', advance='no') 'abc'
    print *, 12
    write(*, '(A)', advance='no') 'def'
    write(*, '(A)') 'ghi'
  end subroutine pending_records
end program user_io_prompt_reader
