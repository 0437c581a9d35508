! CHARACTER assignments: a short constant padded with blanks, a long one
! cut, and a target longer than 254 characters (a run-time padded move).
program character_lengths
  character(len=300) :: c
  character(len=8) :: d
  character(len=3) :: e
  c = 'abc'
  d = 'xy'
  e = 'truncated'
  print *, '[', d, ']', '[', e, ']'
  print *, c
end program character_lengths
