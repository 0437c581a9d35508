! y = a*x + y on 100,000 REAL(8) elements, 200 times.
program daxpy
  implicit none
  integer, parameter :: n = 100000
  real(8) :: x(n), y(n), a
  integer :: i, r
  do i = 1, n
    x(i) = mod(i, 17) * 0.25d0
    y(i) = mod(i, 5) * 0.5d0
  end do
  a = 0.5d0
  do r = 1, 200
    do i = 1, n
      y(i) = a * x(i) + y(i)
    end do
    a = -a
  end do
  print '(f20.3)', sum(y)
end program daxpy
