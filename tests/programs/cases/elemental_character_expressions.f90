! Elemental user functions with CHARACTER arguments of a constant length,
! called on arrays inside expressions: each argument element is copied
! into a temporary of its own before the call.
program elemental_character_expressions
  implicit none
  character(len=3) :: w(4) = (/'abc', 'de ', 'f  ', 'ghi'/)
  character(len=3) :: v(4) = (/'x  ', 'yy ', 'zzz', '   '/)
  integer :: k(4), m(2)
  logical :: l(4)
  k = 6 + f(w)
  print '(4I5)', k
  k = f(w) - f(w(4:1:-1))
  print '(4I5)', k
  m = 2 * f(w(1:3:2)) + 1
  print '(2I5)', m
  k = g(w, v) + g('q  ', w)
  print '(4I5)', k
  l = f(w) > 120 .and. g(v, w) /= 0
  print '(4L2)', l
  if (any(f(w) - (/ 1, 2, 3, 4 /) > 125)) print '(A)', 'large'
  print '(I6)', sum(f(v) * 2)
contains
  elemental integer function f(c)
    character(len=3), intent(in) :: c
    f = len_trim(c) * 10 + ichar(c(1:1))
  end function
  elemental integer function g(a, b)
    character(len=3), intent(in) :: a, b
    g = index(a // b, 'e') + len_trim(b)
  end function
end program
