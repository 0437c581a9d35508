! Argument checks (-Ha) of array function references inside an array
! expression: the call runs once before the statement's loops, and its
! description with it, so an interface body that does not match the
! function's definition gives 315 there as it does for a lone reference.
program checks_region_functions
  implicit none
  interface
    function f3(x)
      real :: x
      real :: f3(3)
    end function f3
  end interface
  real :: a(3), b(3)
  b = 1.0
  a = b + f3(1.0)
  print *, a
  a = f3(2.0)
  print *, a
end program checks_region_functions

function f3(k)
  implicit none
  integer :: k
  real :: f3(3)
  f3 = 2.0
end function f3
