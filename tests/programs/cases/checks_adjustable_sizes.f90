! -Ha compares the size of a dummy array of run-time bounds with the
! usable size of its actual: calls that fit draw nothing, each call
! whose actual is smaller than the dummy is reported, bounds that are
! expressions of the dummies among them.
subroutine two(x, m, n)
  integer :: m, n
  real :: x(m, n)
  print '(i4,f6.1)', size(x), x(1, 1)
end subroutine two
subroutine one(x, k, n)
  integer :: k, n
  real :: x(k:n)
  print '(i4,f6.1)', size(x), x(k)
end subroutine one
subroutine chars(s, n)
  integer :: n
  character(len=3) :: s(n)
  print '(i4,1x,a)', size(s), s(1)
end subroutine chars
subroutine empty(x, n)
  integer :: n
  real :: x(n, n - 1)
  print '(i4)', size(x)
end subroutine empty
subroutine span(x, n)
  integer :: n
  real :: x(n+1:2*n+1, 2)
  print '(i4,f6.1)', size(x), x(n+1, 1)
end subroutine span
program checks_adjustable_sizes
  implicit none
  real :: a(12), b(3, 4)
  character(len=3) :: c(4)
  integer :: i
  a = (/ (real(i), i = 1, 12) /)
  b = 2
  c = (/ 'abc', 'def', 'ghi', 'jkl' /)
  call two(a, 3, 4)
  call two(b(1, 2), 3, 3)
  call one(a(5), 1, 8)
  call one(b, -2, 9)
  call chars(c(2), 3)
  call span(a, 4)
  call span(a(5), 3)
  call empty(a, 0)
  call empty(a, 1)
  call two(b, 4, 4)
  call one(a(6), 1, 8)
  call one(a, 0, 12)
  call chars(c(2), 4)
  call span(a(6), 3)
end program checks_adjustable_sizes
