program section_actuals_edges
  implicit none
  real :: a(10)
  integer :: i, m
  do i = 1, 10
     a(i) = real(i)
  end do
  m = 0
  call twice(a(1:m:2), m)
  call twice(a(1:0:2), 0)
  call outer(a)
  print *, a
contains
  subroutine outer(x)
    real :: x(:)
    call twice(x(2:10:4), 3)
    call twice(x(1:2), 2)
  end subroutine
end program
subroutine twice(x, n)
  integer :: n, i
  real :: x(n)
  do i = 1, n
    x(i) = 2.0 * x(i)
  end do
end subroutine
