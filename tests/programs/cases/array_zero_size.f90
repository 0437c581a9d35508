! Sections of zero size assign nothing.
program p
  real a(5)
  integer n
  a = 7.0
  n = 0
  call fill(a, n)
  a(4:3) = 2.0
  print *, a
  n = -2
  call fill(a, n)
  print *, a
end
subroutine fill(a, n)
  integer n
  real a(5)
  a(1:n) = 1.0
end
