! An ENTRY name that begins with an underscore gets 1641 in an external
! subroutine or function and in a module procedure (before, the unit's
! entries stopped FE1 with internal error 1999).
module entry_underscore
contains
  subroutine show
    print *, 1
    entry _dp()
  end subroutine
end module

subroutine outer
  print *, 2
  entry _tail
end subroutine

function f(x)
  f = x
  return
  entry _g(x)
end function
