program main
  use shapes
  type(pt) :: v(3), j
  real :: w(2, 2)
  call fill(v, 3)
  w = 1.5
  call scale(w, 2, 2)
  print '(6I4)', v
  print '(4F6.2)', w
  print '(4I4)', pair(4), pair(5)
  print '(4I4)', span(2, 3)
  print '(I4)', sum(span(5, 4))
  j = v(1) // v(2)
  print '(2I4)', j
  call pick(2)
  call pick(3)
  print '(I4)', picked()
end program
