! ENTRY points called from the main program and from their own unit (a
! RECURSIVE one).
program entries
  integer n
  common /c/ n
  call s
  n = 3
  call e
  print *, n
end program entries

recursive subroutine s
  integer n
  common /c/ n
  print *, 'in s'
  return
entry e
  print *, 'in e', n
  n = n - 1
  if (n > 0) call e
end subroutine s
