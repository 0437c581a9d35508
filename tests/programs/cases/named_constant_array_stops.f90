! A whole named-constant array as an output item: FE3 has no storage for
! the constant's value yet, so the compilation stops with an internal
! error instead of producing code that reads no storage.
program p
  integer, parameter :: k(3) = (/ 1, 2, 3 /)
  print *, k
end
