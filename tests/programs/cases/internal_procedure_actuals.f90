program p
  real y, base
  base = 10.0
  y = h(f)
  print *, y
  call s(f)
contains
  real function f(x)
    real x
    f = x + base
  end function
end program
real function h(g)
  real, external :: g
  h = g(1.0)
end function
subroutine s(g)
  real, external :: g
  print *, g(2.0)
end subroutine
