program strs
  use strutil
  implicit none
  character(len=8) :: w(4)
  real(dp) :: x(5), m(3, 4)
  integer :: v(7)
  w = (/ 'alpha   ', 'be      ', 'gamma   ', 'd       ' /)
  write(*, '(3a)') '[', upper('Hello, World'), ']'
  write(*, '(3a)') '[', pad('abc', 6), ']', '[', pad('abcdef', 2), ']'
  write(*, '(3a)') '[', center('mid', 11), ']'
  write(*, '(3a)') '[', join(w, ', '), ']'
  write(*, '(i4)') len(join(w, '--'))
  write(*, '(3a)') '[', reverse('stressed  '), ']'
  write(*, '(3a)') '[', first_word('   hello there'), ']'
  write(*, '(3a)') '[', upper(reverse(join(w(2:3), '/'))), ']'
  x = linspace(0.0_dp, 1.0_dp, 5)
  write(*, '(5f6.2)') x
  m = outer(x(1:3), linspace(1.0_dp, 4.0_dp, 4))
  write(*, '(4f6.2)') transpose(m)
  write(*, '(3f6.2)') diag(m)
  write(*, '(f8.3)') sum(diag(outer(x, x)))
  v = (/ 3, -1, 0, 7, -5, 2, 9 /)
  write(*, '(i3, 5i3)') size(positives(v)), positives(v)
  write(*, '(5a)') '<', itoa(0), '|', itoa(-1234), '>'
  write(*, '(a)') itoa(2147483647) // ' ' // itoa(size(positives(v(1:3))))
end program strs
