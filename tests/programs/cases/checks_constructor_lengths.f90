! Under -Hs, CHARACTER constructors whose element length is known only at
! run time: an implied DO of no iterations reports nothing for the item it
! never evaluates, and the items it does evaluate are checked.
program p
  character(3) c
  character(2) s(2)
  integer i, n
  c = 'xyz'
  s = 'ab'
  n = 0
  s(1:n) = (/ (c(i:i+1), i = 3, n) /)
  print '(2(1x, a))', s
  print '(i3)', size((/ (c(i:i+1), i = 3, n) /))
  n = 2
  s = (/ (c(i:i+1), i = 1, n) /)
  print '(2(1x, a))', s
  n = 3
  s = (/ (c(i:i+1), i = 2, n) /)
end
