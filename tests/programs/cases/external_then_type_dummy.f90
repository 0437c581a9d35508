! EXTERNAL then INTEGER for a dummy procedure: the call gives an INTEGER.
integer function seven()
  seven = 7
end
real function half()
  half = 0.5
end
subroutine sub(proc)
  external proc
  integer proc
  print '(I4)', proc() + 1
end
subroutine sub2(proc)
  integer proc
  external proc
  print '(I4)', proc() + 2
end
subroutine sub3(proc)
  external proc
  real proc
  print '(F6.2)', proc() + 1
end
program p
  integer seven
  real half
  external seven, half
  call sub(seven)
  call sub2(seven)
  call sub3(half)
end
