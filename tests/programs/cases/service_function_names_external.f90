! VAL, POINTER and RND name service functions only under their options;
! otherwise the names are external functions of the program.
program p
  integer :: i
  real :: y
  print '(f6.2)', val(2.0)
  i = pointer()
  print '(i4)', i
  y = rnd() + val(0.5)
  print '(f6.2)', y
end

real function val(x)
  val = x * 3.0
end

real function pointer()
  pointer = 42.5
end

real function rnd()
  rnd = 0.25
end
