! A negated or complemented value read right after a call, feeding a division
program negated_operand_after_call
  implicit none
  integer :: i, j, k, m
  i = 7
  j = -2
  call touch(i)
  k = mod(-i, 3)
  print '(i4)', k
  call touch(i)
  k = mod(-i, j)
  print '(i4)', k
  call touch(i)
  m = not(i) / 3
  print '(i4)', m
contains
  subroutine touch(n)
    integer :: n
    print '(a, i3)', 'touch', n
  end subroutine
end program
