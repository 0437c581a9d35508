subroutine apply(g, h, k, y)
  interface
    integer function g(x)
      integer x
    end function
    subroutine h(a)
      real a
    end subroutine
    double precision function k(x)
      double precision x
    end function
  end interface
  real y
  y = g(3) / 2
  call h(y)
  call pass(g, y)
  y = y + real(k(0.5d0))
end subroutine
subroutine pass(g, y)
  integer, external :: g
  real y
  y = y + g(10)
end subroutine
integer function twice(x)
  integer x
  twice = 2*x
end function
subroutine show(a)
  real a
  print *, 'show', a
end subroutine
double precision function half(x)
  double precision x
  half = x / 2
end function
program p
  integer, external :: twice
  double precision, external :: half
  external show
  real y
  call apply(twice, show, half, y)
  print *, y
end program
