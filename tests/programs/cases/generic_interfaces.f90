! Generic interfaces of interface bodies: a generic subroutine with INTEGER
! and REAL specifics, a generic function, and a function declared with the
! EXTERNAL attribute.
program generic_interfaces
  implicit none
  interface swap
    subroutine swapi(a, b)
      integer a, b
    end subroutine swapi
    subroutine swapr(a, b)
      real a, b
    end subroutine swapr
  end interface
  interface twice
    integer function twicei(n)
      integer n
    end function twicei
    real function twicer(x)
      real x
    end function twicer
  end interface
  integer i, j
  real x, y
  real, external :: square
  i = 1
  j = 2
  x = 1.5
  y = 2.5
  call swap(i, j)
  call swap(x, y)
  print *, i, j
  print *, x, y
  print *, twice(21), twice(1.25)
  print *, square(4.0)
end program generic_interfaces

subroutine swapi(a, b)
  integer a, b, t
  t = a
  a = b
  b = t
end subroutine swapi

subroutine swapr(a, b)
  real a, b, t
  t = a
  a = b
  b = t
end subroutine swapr

integer function twicei(n)
  integer n
  twicei = 2 * n
end function twicei

real function twicer(x)
  real x
  twicer = 2.0 * x
end function twicer

real function square(x)
  real x
  square = x * x
end function square
