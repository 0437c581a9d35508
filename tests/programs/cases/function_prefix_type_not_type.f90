! TYPE(name) in a FUNCTION statement where name is a host entity that is
! no derived type (a module variable, a name only made PUBLIC, the main
! program's name) or a type the unit never defines: 1498, as in a type
! declaration. A type the function defines itself is taken.
module pfxvar
  implicit none
  integer :: vec
  public :: pub
contains
  type(vec) function f()
  end function f
  type(pub) function g()
  end function g
end module pfxvar
program pfxmain
  print *, 1
contains
  type(pfxmain) function h()
  end function h
end program pfxmain
type(nodef) function q()
end function q
type(own) function r()
  type own
    integer :: k
  end type own
  r%k = 1
end function r
