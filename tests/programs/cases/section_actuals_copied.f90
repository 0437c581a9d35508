program section_actuals_copied
  implicit none
  real :: a(10)
  integer :: b(4,5), i, j, m
  do i = 1, 10
     a(i) = real(i)
  end do
  do j = 1, 5
     do i = 1, 4
        b(i,j) = 10*i + j
     end do
  end do
  call twice(a(1:9:2), 5)
  print *, a
  call bump(b(2,1:3), 3)
  print *, b
  call bump(b(1:3:2,2:5:2), 4)
  print *, b
  m = 0
  call bump(b(1:m,2), 0)
  m = 3
  call bump(b(m,:), 5)
  print *, b
end program
subroutine twice(x, n)
  integer :: n, i
  real :: x(n)
  do i = 1, n
    x(i) = 2.0 * x(i) + i
  end do
end subroutine
subroutine bump(k, n)
  integer :: n, i
  integer :: k(n)
  do i = 1, n
    k(i) = k(i) + 100 * i
  end do
end subroutine
