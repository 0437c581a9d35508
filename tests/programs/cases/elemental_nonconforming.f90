! Array actuals of an elemental reference that do not conform.
program elemental_nonconforming
  implicit none
  real :: a(3), b(4), m(3, 1)
  integer :: k(4), n(3)
  a = 1
  b = 2
  m = 3
  k = 4
  n = 5
  print *, f(a, b)
  b = f(b, m(:, 1)) + 1
  a = f(a, m)
  call bump(k, n)
contains
  elemental real function f(x, y)
    real, intent(in) :: x, y
    f = x + y
  end function
  elemental subroutine bump(c, by)
    integer, intent(inout) :: c
    integer, intent(in) :: by
    c = c + by
  end subroutine
end program
