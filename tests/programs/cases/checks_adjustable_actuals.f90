! -Ha compares the size of an actual array whose bounds or length are
! known only at run time (adjustable and automatic arrays, assumed-length
! CHARACTER) with its dummy's: each call whose actual is smaller than the
! dummy is reported, whole arrays and elements, fixed and adjustable
! dummies; an assumed-size actual by the usable size its actual gave it.
subroutine fixed(b)
  real :: b(10)
  print '(f6.1)', b(1)
end subroutine fixed
subroutine grid(b, m)
  integer :: m
  real :: b(m, 3)
  print '(i4)', size(b)
end subroutine grid
subroutine words(t)
  character(len=4) :: t(3)
  print '(a)', t(1)(1:1)
end subroutine words
subroutine caller(a, n, m, s)
  integer :: n, m
  real :: a(n)
  character(len=*) :: s(2)
  real :: w(n - 2)
  w = 3.0
  call fixed(a)
  call fixed(a(3))
  call grid(a, m)
  call fixed(w)
  call words(s)
end subroutine caller
subroutine passes_on(a)
  real :: a(*)
  call fixed(a)
end subroutine passes_on
program checks_adjustable_actuals
  implicit none
  real :: x(12)
  character(len=6) :: c(2)
  integer :: i
  x = (/ (real(i), i = 1, 12) /)
  c = (/ 'abcdef', 'ghijkl' /)
  call caller(x, 12, 4, c)
  call caller(x, 9, 4, c(1)(1:5))
  call passes_on(x(5))
end program checks_adjustable_actuals
