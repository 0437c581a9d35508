! T and TL in an internal READ or WRITE count from the internal record's
! first character, also while an external unit stands in the middle of a
! record after nonadvancing input or output.
program internal_tab_after_nonadvancing
  implicit none
  character(12) :: s
  character(3) :: a
  character(8) :: rec = 'abcdefgh'
  read(*, '(a2)', advance='no') a
  read(*, '(a2)', advance='no') a
  write(s, '(t5,a,t2,a)') 'x', 'y'
  print '(3a)', '[', s, ']'
  read(rec, '(t3,a2,tl4,a1)') a(1:2), a(3:3)
  print '(3a)', '[', a, ']'
  read(*, '(t1,a3)') a
  print '(3a)', '[', a, ']'
  write(*, '(a)', advance='no') 'head '
  write(s, '(a,t6,a,tl3,a)') 'p', 'q', 'r'
  write(*, '(3a)') '[', s, ']'
end program
