program section_actuals_contiguous
  implicit none
  real :: a(10)
  integer :: i
  do i = 1, 10
     a(i) = real(i)
  end do
  call twice(a(2:5), 4)
  print *, a
end program
subroutine twice(x, n)
  integer :: n, i
  real :: x(n)
  do i = 1, n
    x(i) = 2.0 * x(i)
  end do
end subroutine
