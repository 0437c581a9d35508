program w
  implicit none
  integer :: q(3), m(2,2)
  real :: r(0:3)
  q = pair(4)
  print '(3i4)', q
  q = pair(1) + pair(10) * 2
  print '(3i4)', q
  q(3:1:-1) = pair(7)
  print '(3i4)', q
  m = grid(3)
  print '(4i4)', m
  r = 1.5 * sq(2.0)
  print '(4f6.2)', r
  print '(i0)', sum(pair(2))
contains
  function pair(n) result(r)
    integer, intent(in) :: n
    integer :: r(3)
    r = (/ n, n+1, n+2 /)
  end function
  function grid(n)
    integer, intent(in) :: n
    integer :: grid(2,2)
    grid = reshape((/ n, 2*n, 3*n, 4*n /), (/ 2, 2 /))
  end function
  function sq(x)
    real, intent(in) :: x
    real :: sq(0:3)
    integer :: i
    do i = 0, 3
      sq(i) = x * i
    end do
  end function
end program
