! The program: passes whole strings and substrings to the DLL, takes a
! CHARACTER result from it, and shares units with it both ways.
program dll_two_sources
  dllimport join, tag, take_line, open_log
  character(len=20) :: out
  character(len=6) :: tag
  character(len=9) :: word
  character(len=40) :: line
  integer :: n, ios
  word = 'abcdefghi'
  call join('left', word(3:5), out, n)
  print '(3a,i0)', '[', out, '] ', n
  call join(word, '', out, n)
  print '(3a,i0)', '[', out, '] ', n
  print '(a)', tag(7) // '|' // tag(123)
  open (22, file='dll_two_sources.txt', status='replace')
  write (22, '(a)') 'banana'
  write (22, '(a)') 'alfalfa salad'
  rewind 22
  call take_line(22, n)
  call take_line(22, n)
  print '(a,i0)', 'program got ', n
  close (22, status='delete')
  call open_log(23)
  write (23, '(a)') 'written by the program'
  rewind 23
  do
    read (23, '(a)', iostat=ios) line
    if (ios /= 0) exit
    print '(a)', trim(line)
  end do
  close (23, status='delete')
end program
