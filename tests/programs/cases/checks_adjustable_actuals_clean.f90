! -Ha with actual arrays whose bounds or length are known only at run
! time, each at least as large as its dummy (some exactly, an empty one
! to an empty dummy): no call is reported, the values pass through.
subroutine fixed(b)
  real :: b(10)
  print '(2f6.1)', b(1), b(10)
end subroutine fixed
subroutine grid(b, m)
  integer :: m
  real :: b(m, 3)
  print '(i4,f6.1)', size(b), sum(b)
end subroutine grid
subroutine words(t)
  character(len=4) :: t(3)
  print '(3a)', t
end subroutine words
subroutine caller(a, n, m, s)
  integer :: n, m
  real :: a(n)
  character(len=*) :: s(2)
  real :: w(n)
  w = 3.0
  call fixed(a)
  call fixed(a(n - 9))
  call grid(a, m)
  call grid(a(min(n, n - 3 * m + 1)), m)
  call fixed(w)
  call words(s)
end subroutine caller
program checks_adjustable_actuals_clean
  implicit none
  real :: x(12)
  character(len=6) :: c(2)
  integer :: i
  x = (/ (real(i), i = 1, 12) /)
  c = (/ 'abcdef', 'ghijkl' /)
  call caller(x, 12, 4, c)
  call caller(x(2), 10, 0, c)
end program checks_adjustable_actuals_clean
