! File names with a backslash and a drive letter, and a file whose lines
! end in carriage return and line feed, as a Windows editor writes them.
! Windows takes the backslash for the folder separator; elsewhere it is a
! character of the name (written here as ACHAR(92), since a backslash in a
! character constant starts an escape).
program file_names_crlf
  logical :: there
  integer :: ios, i, j
  character(len=12) :: s
  character :: b
  b = achar(92)
  open (10, file='names_a.txt', status='replace')
  write (10, '(a)') 'first'
  close (10)
  inquire (file='.' // b // 'names_a.txt', exist=there)
  print '(a,l2)', 'dot backslash exists', there
  open (11, file='.' // b // 'names_a.txt', status='old', iostat=ios)
  if (ios == 0) then
    read (11, '(a)') s
    print '(2a)', 'read back ', trim(s)
    close (11)
  else
    print '(a)', 'not opened'
  end if
  inquire (file='C:' // b // 'windows' // b // 'system32' // b // 'kernel32.dll', exist=there)
  print '(a,l2)', 'drive letter exists', there
  open (12, file='names_a.txt', status='old')
  close (12, status='delete')
  ! Written, read back and deleted through a drive letter.
  open (14, file='C:' // b // 'file_names_crlf.txt', status='replace')
  write (14, '(a)') 'on drive c'
  rewind 14
  read (14, '(a)') s
  print '(a)', trim(s)
  close (14, status='delete')
  inquire (file='C:' // b // 'file_names_crlf.txt', exist=there)
  print '(a,l2)', 'deleted', .not. there
  ! Carriage return and line feed at each line end.
  open (13, file='names_crlf.txt', status='replace')
  write (13, '(a)') 'abc' // achar(13)
  write (13, '(a)') ' 12 34' // achar(13)
  write (13, '(a)') '  56' // achar(13)
  write (13, '(a)') 'last' // achar(13)
  rewind 13
  read (13, '(a)') s
  print '(a,"|",i0)', trim(s), len_trim(s)
  read (13, *) i, j
  print '(2i4)', i, j
  read (13, '(i4)') i
  print '(i4)', i
  read (13, '(a)') s
  print '(a,"|",i0)', trim(s), len_trim(s)
  read (13, '(a)', iostat=ios) s
  print '(l2)', ios < 0
  close (13, status='delete')
end program
