! A function's result and its ENTRY points' results share their storage: a
! value stored through either name is what every entry returns (RESULT
! clauses, module functions, DOUBLE PRECISION, CHARACTER, and results of
! different types, where the one defined last is returned).
module shapes
contains
  function area(r) result(a)
    real :: r, a, p
    a = 3.0 * r * r
    return
  entry perimeter(r) result(p)
    a = 6.0 * r
  end function
end module
function f(k) result(r)
  integer :: k, r, s
  s = k * 100
  return
entry g(k) result(s)
  r = k * 7
end function
double precision function d(x)
  double precision :: x, d2
  d = x / 2
  if (x < 0) return
  return
entry d2(x)
  d2 = x * 4
  d = d + 1
end function
function c(n)
  character(len=5) :: c, c2
  c = 'abcde'
  return
entry c2(n)
  c = 'entry'
end function
function mixed(i)
  real :: mixed
  integer :: ival, i
  mixed = 1.5 * i
  return
entry ival(i)
  ival = i + 40
end function
program p
  use shapes
  integer :: f, g, ival
  double precision :: d, d2
  character(len=5) :: c, c2
  real :: mixed
  print "(2i6)", f(2), g(3)
  print "(2f8.2)", area(2.0), perimeter(2.0)
  print "(3f8.2)", d(4.0d0), d(-2.0d0), d2(1.5d0)
  print '(3(a, 1x))', c(1), c(2), c2(1)
  print "(f8.2, i6)", mixed(2), ival(2)
end program
