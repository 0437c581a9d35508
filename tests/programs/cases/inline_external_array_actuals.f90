! Under -x- external subroutines defined earlier are expanded with whole
! arrays, elements and sections as actuals of explicit-shape and adjustable
! array dummies; the stores of the copies reach the caller's arrays.
subroutine counted(r)
  implicit none
  integer :: r(2), i, k
  k = 0
  do i = 1, 10
    k = k + 2
  end do
  r(1) = i
  r(2) = k
end subroutine counted

subroutine axpy(n, a, x, y)
  implicit none
  integer, intent(in) :: n
  real, intent(in) :: a, x(n)
  real, intent(inout) :: y(n)
  integer :: i
  do i = 1, n
    y(i) = y(i) + a * x(i)
  end do
end subroutine axpy

subroutine fill(a, n, v)
  implicit none
  integer, intent(in) :: n
  real, intent(out) :: a(n, n)
  real, intent(in) :: v
  integer :: i, j
  do j = 1, n
    do i = 1, n
      a(i, j) = v * i + j
    end do
  end do
end subroutine fill

program inline_external_array_actuals
  implicit none
  integer :: r(4), k
  real :: x(6), y(6), m(3, 3)
  r = 0
  call counted(r)
  print '(a, 4i4)', 'whole', r
  call counted(r(3))
  print '(a, 4i4)', 'element', r
  x = (/ (real(k), k = 1, 6) /)
  y = 1.0
  call axpy(6, 0.5, x, y)
  call axpy(3, 2.0, x(4), y(1))
  print '(a, 6f7.2)', 'axpy', y
  call fill(m, 3, 2.0)
  print '(a, 9f6.1)', 'fill', m
end program inline_external_array_actuals
