! Attribute statements that name a typed statement function.
subroutine s(a)
  integer :: a, b, f, g, h, k, m, i
  f(i) = i + 1
  g(i) = i + 2
  h(i) = i + 3
  k(i) = i + 4
  m(i) = i + 5
  save f
  pointer :: g
  target :: h
  allocatable :: k(:)
  volatile m
  b = f(a) + g(a) + h(a) + k(a) + m(a)
  print *, b
end subroutine s

program main
  call s(1)
end program main
