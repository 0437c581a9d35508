! The DLL's second source: it reads and writes units the program opened,
! opens one of its own that the program then writes to, and calls the
! first source's helper.
subroutine take_line(u, n)
  dllexport take_line
  integer :: u, n, count_of
  character(len=30) :: line
  read (u, '(a)') line
  n = count_of(trim(line), 'a')
  print '(3a,i0)', 'dll read [', trim(line), '] a: ', n
end subroutine

subroutine open_log(u)
  dllexport open_log
  integer :: u
  open (u, file='dll_two_sources.log', status='replace')
  write (u, '(a)') 'opened by the dll'
end subroutine
