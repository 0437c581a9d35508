! An environment variable looked up in other letter case than it was set
! in: Windows' names ignore case. A variable set empty gives blanks.
program environment_name_case
  character(len=12) :: v
  external zc_getenv
  call zc_getenv('PROBE_MIXED', v)
  print '(3a)', '[', v, ']'
  call zc_getenv('Probe_Mixed', v)
  print '(3a)', '[', v, ']'
  call zc_getenv('PROBE_EMPTY', v)
  print '(3a)', '[', v, ']'
end program
