! Whole-array assignments of constants and of an element-wise sum.
program p
  real a(10), b(10), c(10)
  b = 1.0
  c = 2.0
  a = b + c
  print *, a(1), a(10)
end
