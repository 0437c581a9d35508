! A subroutine with an adjustable array dummy, INTEGER and REAL(8)
! functions, and a call chain three deep, all external units of this file.
program main
  integer :: n, k
  integer :: twice
  real(8) :: d
  real(8) :: half
  real :: a(5)
  n = 5
  call fill(a, n)
  print *, a(1), a(5)
  k = twice(n)
  print *, k
  d = half(3.0d0)
  print *, d
  call outer(n)
end program main

subroutine fill(x, m)
  integer :: m, i
  real :: x(m)
  do i = 1, m
    x(i) = i * 1.5
  end do
end subroutine fill

integer function twice(j)
  integer :: j
  twice = 2 * j
end function twice

function half(v)
  real(8) :: v, half
  half = v / 2.0d0
end function half

subroutine outer(n)
  integer :: n
  call middle(n + 1)
end subroutine outer

subroutine middle(n)
  integer :: n
  call inner(n * 2)
end subroutine middle

subroutine inner(n)
  integer :: n
  print *, 'inner', n
end subroutine inner
