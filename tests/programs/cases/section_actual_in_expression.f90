! A section copied for a function called inside an expression after another
! call's value: the call runs at the statement's start.
program p
  implicit none
  real :: a(10), y, f, total
  integer :: i
  do i = 1, 10
     a(i) = 1.0
  end do
  y = f(2.0) + total(a(1:9:2), 5)
  print *, y
end program
real function f(x)
  real :: x
  f = x
end function
real function total(x, n)
  integer :: n
  real :: x(n)
  total = x(1) + n
end function
