! FMT= an INTEGER variable: a FORMAT label given by ASSIGN selects the
! FORMAT; a variable that holds no FORMAT label of the unit (never
! assigned, or assigned a statement label that is no FORMAT) gets run-time
! error 165, which IOSTAT= receives, and the statement transfers nothing.
program format_variable_checks
  implicit none
  integer :: n, k, ios
  character(len=12) :: text
  real :: x
  assign 10 to n
  write (*, n) 1.5
  print n, 2.5
  write (text, fmt=n) 3.5
  print '(a)', trim(text)
  read (text, fmt=n) x
  print '(f6.2)', x
  assign 20 to n
  write (*, n) 4
  call sub(3)
  k = 7
  write (*, k, iostat=ios) 1.0
  print '(a, i4)', 'never assigned:', ios
  assign 30 to k
  text = '  9.25'
  read (text, fmt=k, iostat=ios) x
  print '(a, i4)', 'statement label:', ios
  write (text, fmt=k, iostat=ios) 2.0
  print '(a, i4)', 'internal file:', ios
  assign 10 to k
  write (*, k) 6.5
  k = 0
  write (*, fmt=k) 7.5
  print '(a)', 'continued'
10 format (f6.2)
20 format ('i=', i3)
30 continue
end program format_variable_checks

subroutine sub(m)
  integer :: m, f
  assign 40 to f
  write (*, f) m
40 format ('sub', i2)
end subroutine sub
