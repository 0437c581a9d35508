! BACKSPACE, ENDFILE and REWIND on a formatted and on an unformatted file:
! BACKSPACE steps back over the last record read, ENDFILE ends the file
! after the current record, BACKSPACE after ENDFILE leaves the unit at the
! end, and REWIND of a unit never used makes no file.
program positioning
  implicit none
  logical :: there
  call formatted_file()
  call unformatted_file()
  rewind 13
  inquire (file='fort.13', exist=there)
  print '(A,L1)', 'file of a rewound unused unit: ', there
contains
  subroutine formatted_file()
    character(len=8) :: line
    integer :: ios
    open (11, file='positioning.txt', status='replace')
    write (11, '(A)') 'abc'
    write (11, '(A)') 'def'
    rewind 11
    read (11, '(A)') line
    read (11, '(A)') line
    backspace 11
    read (11, '(A)') line
    print '(2A)', 'after BACKSPACE: ', trim(line)
    rewind 11
    read (11, '(A)') line
    endfile 11
    rewind 11
    read (11, '(A)') line
    print '(2A)', 'after ENDFILE: ', trim(line)
    read (11, '(A)', iostat=ios) line
    print '(A,I0)', 'then IOSTAT=', ios
    backspace 11
    endfile 11
    backspace 11
    read (11, '(A)', iostat=ios) line
    print '(A,L1)', 'BACKSPACE after ENDFILE stays at the end: ', ios < 0
    close (11, status='delete')
  end subroutine formatted_file
  subroutine unformatted_file()
    integer :: k, ios
    open (12, file='positioning.dat', form='unformatted', status='replace')
    write (12) 1
    write (12) 2, 2
    rewind 12
    read (12) k
    read (12) k
    backspace 12
    read (12) k
    print '(A,I0)', 'unformatted after BACKSPACE: ', k
    rewind 12
    read (12) k
    endfile 12
    rewind 12
    read (12) k
    print '(A,I0)', 'unformatted after ENDFILE: ', k
    read (12, iostat=ios) k
    print '(A,L1)', 'then the end: ', ios < 0
    close (12, status='delete')
  end subroutine unformatted_file
end program positioning
