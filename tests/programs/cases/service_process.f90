! Command line, environment, directory and exit status through the
! service routines.
program service_process
  integer :: iargc, getcwd, n, length
  character(len=8) :: c
  character(len=20) :: all
  character(len=3) :: small
  external zc_getenv
  print *, iargc()
  call getarg(2, c)
  print *, '[', c, ']'
  call getarg(4, c)
  print *, '[', c, ']'
  call getparm(length, all)
  print *, '[', all, ']', length
  call zc_getcl(all)
  print *, '[', all, ']'
  call zc_getenv('RZV_SET', c)
  print *, '[', c, ']'
  call zc_getenv('RZV_UNSET', c)
  print *, '[', c, ']'
  n = getcwd(small)
  print *, n
  call setrcd(4)
  print *, 'not reached'
end program
