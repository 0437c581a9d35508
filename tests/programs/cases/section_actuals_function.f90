program section_actuals_function
  implicit none
  real :: a(10), y, f, total
  integer :: i, k(6)
  do i = 1, 10
     a(i) = real(i)
  end do
  do i = 1, 6
     k(i) = i
  end do
  y = total(a(1:9:2), 5)
  y = y + f(1.0)
  print *, y, a
  call alt(k(1:5:2), *10)
  print *, 'no'
10 print *, 'alt', k
end program
real function f(x)
  real :: x
  f = x * 10
end function
real function total(x, n)
  integer :: n, i
  real :: x(n)
  total = 0
  do i = 1, n
    total = total + x(i)
    x(i) = -x(i)
  end do
end function
subroutine alt(m, *)
  integer :: m(3)
  m(2) = 99
  return 1
end subroutine
