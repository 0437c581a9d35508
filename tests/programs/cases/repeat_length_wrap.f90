! REPEAT whose result length LEN * NCOPIES wraps past 32 bits stops
! with 912 instead of copying past the storage it was given.
program repeat_length_wrap
  implicit none
  character(len=10) :: s
  integer :: n
  n = 3
  s = repeat('abc', n)
  print *, s
  n = 2**30
  s = repeat('abcd', n)
  print *, 'not reached ', s
end program repeat_length_wrap
