! CHARACTER assignments of constant lengths: a shorter source is padded
! with blanks, a longer one is cut.
program mpa_b_character_moves
  implicit none
  character(len=10) :: s, t(3)
  character(len=3) :: u
  character(len=1) :: c1, c2
  integer :: i
  s = 'xxxxxxxxxx'
  s = 'abcd'
  print '(a,a,a)', '[', s, ']'
  u = 'longer text'
  print '(a,a,a)', '[', u, ']'
  do i = 1, 3
    t(i) = repeat('z', 10)
    t(i) = 'pq'
  end do
  print '(3(a,a,a))', ('<', t(i), '>', i = 1, 3)
  s(3:8) = 'ab'
  print '(a,a,a)', '[', s, ']'
  c1 = 'b'
  c2 = 'c'
  if (c1 < c2) print *, 'less'
  if (c1 /= c2 .and. c2 > c1) print *, 'greater'
end program mpa_b_character_moves
