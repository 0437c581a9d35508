! Regrouping under -zmpa=vv10000 needs the loop's permission to change the
! evaluation order: here only the loop marked eval gets it. The REAL
! values are multiples of 1/8, so every order gives the same sums.
subroutine three_loops(x, y, z, a, b, c, n, k)
  integer :: n, i, k
  integer :: x(n), a(n), b(n), c(n)
  real :: y(n), z(n)
!ocl eval
  do i = 1, n
    x(i) = a(i) + b(i) + k + c(i) + 1
    y(i) = 0.125 * a(i) + 2.0 + 0.5 * b(i) + 0.25 * c(i)
  end do
  do i = 1, n
    z(i) = 0.125 * c(i) + 3.0 + 0.5 * a(i) + 0.25 * b(i)
  end do
!ocl noeval
  do i = 1, n
    a(i) = a(i) * b(i) * 3 * c(i) * k
  end do
end subroutine

program reassoc_ocl_eval
  implicit none
  integer, parameter :: n = 10
  integer :: x(n), a(n), b(n), c(n), i
  real :: y(n), z(n)
  do i = 1, n
    a(i) = i * i - 20
    b(i) = 7 - 3 * i
    c(i) = mod(i * 37, 11) - 5
  end do
  call three_loops(x, y, z, a, b, c, n, -9)
  print '(10i7)', x
  print '(5f10.3)', y
  print '(5f10.3)', z
  print '(10i7)', a
end program
