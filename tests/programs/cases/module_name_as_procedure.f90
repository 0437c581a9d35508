! A module's name in its user is no procedure: a CALL, a function
! reference or an actual argument of it is refused.
module blk
  integer :: v = 7
end module
program p
  use blk
  real :: y
  call blk
  y = blk(2.0)
  call s(blk)
  print *, v, y
end program
subroutine s(f)
  external f
end subroutine
