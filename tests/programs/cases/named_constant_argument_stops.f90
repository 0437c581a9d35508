! A whole named-constant array as an actual argument: FE3 has no storage
! for the constant's value yet, so the compilation stops with an internal
! error instead of passing an address that holds no value.
program p
  integer, parameter :: k(3) = (/ 1, 2, 3 /)
  call show(k)
end
