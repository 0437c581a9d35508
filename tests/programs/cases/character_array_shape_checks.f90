! Under -He: elementwise character calls and MERGE whose arguments are
! CHARACTER array expressions, inside statements whose operands are compared.
program character_array_shape_checks
  implicit none
  character(len=3) :: a(4)
  integer :: k(4)
  a = (/ 'one', 'two', 'thr', 'fou' /)
  k = 1
  k = k + index(a // 'o', 'o')
  print '(4i3)', k, len_trim(a(4:1:-1) // ' ')
  print '(4(a,1x))', merge(a // 'x', a(4:1:-1) // 'y', a > 'p'), adjustr(a(2:3) // '  ')
end program
