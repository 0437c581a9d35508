! A typed statement function named as the variable of ASSIGN or an assigned GO TO.
subroutine s(a)
  integer :: a, b, f, g, i
  f(i) = i + 1
  g(i) = i + 2
  assign 10 to f
  go to g, (10)
10 b = f(a) + g(a)
  print *, b
end subroutine s

program main
  call s(1)
end program main
