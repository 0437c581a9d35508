! A whole CHARACTER array given values in one DATA statement and an element
! or substring of it in another: the storage set twice is reported whichever
! comes first, and the later value is kept. Arrays given values once, a
! value serving every element, are not reported.
program data_character_array_twice
  implicit none
  integer :: i
  character(len=4) :: first(3), later(2), sub(2), once(3), every(2)
  character(len=2) :: grid(2,2)
  data first /3*'abcd'/, first(2)(2:3) /'zz'/
  data later(2)(1:2) /'yy'/
  data later /2*'efgh'/
  data sub(1) /'ijkl'/, sub /'mnop', 'qrst'/
  data grid /4*'gg'/, (grid(i,2), i = 1, 2) /'h1', 'h2'/
  data (once(i), i = 1, 3, 2) /2*'once'/, once(2) /'twix'/
  data every /'ev'/
  print '(3a5)', first
  print '(2a5)', later
  print '(2a5)', sub
  print '(4a3)', grid
  print '(3a5)', once
  print '(2a5)', every
end program data_character_array_twice
