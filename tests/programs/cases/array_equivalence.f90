! An array assignment into one member of an EQUIVALENCE and a read of the
! other are kept in order.
program p
  real a(6), b(6), c(5)
  equivalence (a, b)
  a = 0.0
  a(1:5) = 1.0
  c = b(2:6)
  print *, c
end
