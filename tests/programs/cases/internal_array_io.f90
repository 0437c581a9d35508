program internal_array_io
  character(len=8) :: lines(3), fm(2)
  character(len=4) :: words(2)
  integer k(6), i
  write (lines, '(2I4)') 11, 12, 21, 22, 31, 32
  print *, lines(1), lines(2), lines(3)
  read (lines, '(2I4)') k
  print *, k
  read (lines, *) (k(i), i = 1, 6, 2)
  print *, k
  words(1) = 'abcd'
  words(2) = 'efgh'
  write (lines, '(A/A)') words(2), words(1)
  print *, lines(1), lines(2), lines(3)
  fm(1) = '(2I3,'
  fm(2) = ' I5)'
  write (6, fm) 1, 2, 3
  write (6, fm) (k(i), i = 1, 3)
end program
