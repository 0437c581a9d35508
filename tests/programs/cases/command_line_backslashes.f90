! Command-line words with backslashes, blanks and a quotation mark: the
! Win32 run time splits the process's one command line by Windows' rules
! for them, and must give back the words as given.
program command_line_backslashes
  integer :: i
  character(len=30) :: a
  print *, iargc()
  do i = 1, iargc()
    call getarg(i, a)
    print '(i2,3a)', i, ' [', trim(a), ']'
  end do
end program
