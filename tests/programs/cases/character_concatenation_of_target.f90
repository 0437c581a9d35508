! A CHARACTER assignment whose right side concatenates the target inside a
! longer concatenation: the right side is complete before the target changes
program concatenation_of_target
  implicit none
  character(len=8) :: a
  character(len=12) :: c
  character(len=6) :: w(2)
  a = 'abcdefgh'
  c = 'ABCDEFGHIJKL'
  c = a(1:4) // c // a
  print '(a)', c
  c = 'ABCDEFGHIJKL'
  c = '-' // c(2:4) // '+' // c
  print '(a)', c
  w(1) = 'pq'
  w(2) = 'rs'
  w(2) = w(1)(1:1) // w(2)(1:2) // w(2)
  print '(a)', w(2)
end program
