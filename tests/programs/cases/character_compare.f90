! CHARACTER comparisons of different lengths (the shorter is blank padded),
! as LOGICAL values and in conditions, and COMPLEX equality in conditions.
program character_compare
  character(len=3) :: s
  character(len=6) :: t
  character(len=5) :: a, b
  character(len=1) :: c
  logical :: l1, l2, l3, l4, l5, l6
  complex :: z, w
  integer :: n
  s = 'abc'
  t = 'abc'
  a = 'apple'
  b = 'apric'
  c = 'b'
  l1 = s == t; l2 = s /= t; l3 = s < t
  l4 = s > t; l5 = s <= t; l6 = s >= t
  print *, l1, l2, l3, l4, l5, l6
  l1 = a == b; l2 = a /= b; l3 = a < b
  l4 = a > b; l5 = a <= b; l6 = a >= b
  print *, l1, l2, l3, l4, l5, l6
  l1 = b == a; l2 = b /= a; l3 = b < a
  l4 = b > a; l5 = b <= a; l6 = b >= a
  print *, l1, l2, l3, l4, l5, l6
  t = 'abc d'
  l1 = s == t; l2 = s /= t; l3 = s < t
  l4 = s > t; l5 = s <= t; l6 = s >= t
  print *, l1, l2, l3, l4, l5, l6
  l1 = c == 'b'; l2 = c < 'a'; l3 = c > 'a'
  l4 = c <= 'b '; l5 = c >= 'bb'; l6 = c /= 'b  '
  print *, l1, l2, l3, l4, l5, l6
  if (a < b) print *, 'a < b'
  if (a > b) print *, 'a > b'
  if (s == 'abc   ') print *, 'padded equal'
  if (t /= s .and. t > s) then
    print *, 't differs and is greater'
  else
    print *, 'wrong'
  end if
  if (.not. (b <= a) .or. a == 'x') print *, 'not b <= a'
  if (a >= 'apple ') then
    print *, 'a >= apple'
  else if (a < 'b') then
    print *, 'wrong'
  end if
  n = 0
  t = 'a'
  do while (t < 'aaaa')
    n = n + 1
    t(n+1:n+1) = 'a'
  end do
  print *, n, t
  z = (1.0, 2.0)
  w = (1.0, -2.0)
  if (z == w) print *, 'wrong'
  if (z /= w) print *, 'z /= w'
  w = (1.0, 2.0)
  if (z == w .and. z /= (2.0, 2.0)) print *, 'z == w'
  ! Lengths known only at run time.
  t = 'abcdef'
  do n = 1, 4
    if (t(1:n) == 'ab') print *, n, 'equal ab'
    if (t(1:n) < 'abc') print *, n, 'below abc'
    l1 = t(n:n+1) >= t(2:3)
    if (l1) print *, n, 'ge'
  end do
end program
