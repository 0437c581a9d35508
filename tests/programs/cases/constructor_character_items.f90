! Array constructors of CHARACTER expression items: concatenations first
! or after an item of constant length, in an implied DO, padded into a
! longer target, in an output list and as assumed-shape actuals.
program p
  character(2) s(4)
  character(4) w(3)
  character(3) c
  character(1) ch
  integer i
  c = 'xyz'
  ch = 'q'
  s = '..'
  s(1:2) = (/ 'ab', 'k' // ch /)
  print '(4a3)', s
  s = (/ 'ab', ('k' // c(i:i), i = 1, 2), ch // ch /)
  print '(4a3)', s
  s(1:3) = (/ 'mn', c(2:3), c(1:1) // ch /)
  print '(4a3)', s
  s(2:3) = (/ s(3)(2:2) // s(1)(1:1), s(2) /)
  print '(4a3)', s
  w = (/ 'k' // ch, 'ab', ch // 'z' /)
  print '(3a5)', w
  w(1:2) = (/ c(1:2) // ch // 'w', trim(c) // ch /)
  print '(3a5)', w
  print '(2a5)', (/ ch // ch, 'mn' /)
  call show((/ ch // c, c // ch /))
  call show((/ 'ab', 'cd', c(1:2) /))
contains
  subroutine show(a)
    character(*) a(:)
    print '(2i2, 3a5)', len(a), size(a), a
  end subroutine
end
