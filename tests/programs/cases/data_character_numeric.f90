program data_character_numeric
  real r(2)
  integer*2 h(4)
  integer k(2), m(3)
  character(len=8) c
  character(len=12) e
  data r /'abcdefg'/
  data h /'ABCDEFG'/, k /'12345678ZZ'/
  data m /2*'xyzw', 'q'/
  write (c, '(2A4)') r
  print '(A)', c
  write (c, '(4A2)') h
  print '(A)', c
  write (c, '(2A4)') k
  print '(A)', c
  write (e, '(3A4)') m
  print '(A)', e
end program data_character_numeric
