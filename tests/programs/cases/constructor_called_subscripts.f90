! Array constructor items that are sections whose (vector) subscripts call
! functions: each call is made once.
module ccs_calls
  implicit none
  integer :: calls = 0
contains
  function g(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(size(v))
    calls = calls + 1
    r = v + 1
  end function
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function
end module

program constructor_called_subscripts
  use ccs_calls
  implicit none
  integer :: a(10), iv(3), b(3), w(5), i
  a = (/ (10 * i + 7, i = 1, 10) /)
  iv = (/ 1, 3, 5 /)
  b = (/ a(g(iv)) /)
  print '(3i4)', b
  print '(i0)', calls
  w = 0
  w(1:3) = (/ a(iv(1:f(3))) /)
  print '(5i4)', w
  print '(i0)', calls
  w(1:4) = (/ a(g(iv)), f(9) /)
  print '(5i4)', w
  print '(i0)', calls
  w = (/ a(f(2):f(4)), a(g(iv(2:3))) /)
  print '(5i4)', w
  print '(i0)', calls
end program
