! Calls of an internal CHARACTER function in array constructors, one in an
! implied DO: each call is expanded inline, the one in the loop too.
program inline_constructor_concat
  character(3) :: t(2)
  character(4) :: u(3)
  character(2) :: s
  integer :: k, m
  s = 'yz'
  k = 2
  m = 3
  t = (/ f(k) // 'x', 'abc' /)
  print '(2(a,"|"))', t
  u = (/ (f(m) // s(k:k), k = 1, 2), f(m) // '!' /)
  print '(3(a,"|"))', u
contains
  function f(n)
    integer n
    character(len=n) f
    f = repeat('q', n)
    f(1:1) = achar(iachar('a') + n)
  end function
end
