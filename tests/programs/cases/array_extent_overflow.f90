! Constant extents beyond the default integer: each is refused.
program array_extent_overflow
  implicit none
  integer, parameter :: n = 2147483647
  integer :: a(0:n)
  character :: c(-n:0)
  real :: r(2, -1:n - 1)
  logical :: l(-n - 1:1)
  integer :: fine(-2:2)
  fine = 1
  call take(fine)
  print *, a(1), c(0), r(1, 1), l(1), fine
contains
  subroutine take(d)
    integer :: d(-n:n)
    d(1) = 2
  end subroutine take
end program array_extent_overflow
