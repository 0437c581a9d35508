! Under -Cp8 the dummies of interface bodies widen as their definitions'
! do: a widened dummy (scalar or array) passed on through a body's dummy
! keeps its type, and the definition reads and writes the wide values. A
! local or constant a function reference passes to a body widens as a
! CALL's actual does (a negative value read whole; keyword arguments
! too), through a generic's specific bodies and a dummy procedure's body
! too.
subroutine outer(x, v, n)
  integer :: n
  real :: x, v(n)
  interface
    subroutine scale(y, w, m)
      integer :: m
      real :: y, w(m)
    end subroutine
    function total(w, m)
      integer :: m
      real :: w(m)
      real :: total
    end function
  end interface
  call scale(x, v, n)
  write (*, '(F10.6)') total(v, n)
end subroutine

subroutine scale(y, w, m)
  integer :: m
  real :: y, w(m)
  y = y / 3
  w = w * y
end subroutine

function total(w, m)
  integer :: m
  real :: w(m)
  real :: total
  total = sum(w) * 3
end function

function twice(k, y)
  integer :: k, twice
  real :: y
  twice = 2 * k + int(3 * y)
end function

function third(x)
  real :: x, third
  third = x / 3
end function

function minus(i)
  integer :: i, minus
  minus = -i
end function

function half(x)
  real :: x, half
  half = x / 2
end function

subroutine apply(f, v)
  interface
    function f(x)
      real :: x, f
    end function
  end interface
  real :: v, z
  z = 3
  v = f(z) + f(v)
end subroutine

program autodbl_interface_dummies
  interface
    function twice(k, y)
      integer :: k, twice
      real :: y
    end function
  end interface
  interface part
    function third(x)
      real :: x, third
    end function
    function minus(i)
      integer :: i, minus
    end function
  end interface
  real :: z, a(3), t, half
  external half
  integer :: kk = -2
  z = 1
  a = (/ 1, 2, 4 /)
  call outer(z, a, 3)
  write (*, '(F20.16)') z
  write (*, '(3F20.16)') a
  t = z
  print *, twice(kk, t), twice(7, 2.5), twice(y=2.5, k=kk)
  t = 2
  write (*, '(F10.6, 2I5)') part(t), part(kk), part(5)
  t = 5
  call apply(half, t)
  write (*, '(F10.6)') t
end program
