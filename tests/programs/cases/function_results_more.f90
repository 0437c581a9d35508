! COMPLEX and derived-type function results: module, internal and external
! functions, results used in expressions, as actual arguments and in I/O;
! array results whose extents are the values of dummies (a static area up
! to 1000 elements, allocated above, an empty one, a lower bound of 2).
module shapes
  implicit none
  type point
    real :: x, y
    integer :: tag
  end type
  type pair
    integer :: a, b
  end type
contains
  function midpoint(a, b) result(m)
    type(point), intent(in) :: a, b
    type(point) :: m
    m%x = (a%x + b%x) / 2
    m%y = (a%y + b%y) / 2
    m%tag = a%tag + b%tag
  end function
  type(pair) function swapped(p)
    type(pair), intent(in) :: p
    swapped%a = p%b
    swapped%b = p%a
  end function
end module

complex(8) function outer(c, k)
  complex(8), intent(in) :: c
  integer, intent(in) :: k
  outer = c * k
end function

program function_results_more
  use shapes
  implicit none
  interface
    complex(8) function outer(c, k)
      complex(8), intent(in) :: c
      integer, intent(in) :: k
    end function
  end interface
  complex(8) :: z
  complex :: w
  type(point) :: p, q, r
  type(pair) :: s
  integer :: i, k, v(1001)
  z = rotate(dcmplx(1d0, 2d0))
  print '(2f8.3)', z
  print '(2f8.3)', rotate(z) + (1d0, 1d0)
  print '(2f8.3)', rotate(rotate(z))
  print '(2f8.3)', outer(z, 3), outer(rotate(z), -1)
  w = half(cmplx(3.0, -4.0))
  print '(2f8.3)', w, conjg(half(w))
  print '(f8.3)', abs(half(w) * 4)
  print '(2f8.3)', roots((0d0, 4d0))
  do i = 1, 3
    z = outer(z, i)
  end do
  print '(2f8.3)', z
  p = point(1.0, 2.0, 3)
  q = point(3.0, 6.0, 4)
  r = midpoint(p, q)
  print '(2f8.3,i4)', r%x, r%y, r%tag
  r = midpoint(r, midpoint(p, p))
  print '(2f8.3,i4)', r
  s = pair(5, 9)
  s = swapped(s)
  print '(2i4)', s
  s = swapped(swapped(s))
  print '(2i4)', s%a, s%b
  k = 4
  print '(4i5)', ramp(k)
  print '(2i8)', sum(ramp(1000)), sum(ramp(1001))
  v = ramp(1001)
  print '(3i8)', v(1), v(1001), sum(v)
  v(1:1000) = ramp(1000)
  print '(2i8)', v(1000), v(1001)
  print '(i8)', ramp(0), sum(ramp(k - 5)), -1
  print '(6f6.1)', grid(3, 3)
  v(1:4) = ramp(k) * 2 + 1
  print '(4i5)', v(1:4)
contains
  function ramp(n) result(r)
    integer, intent(in) :: n
    integer :: r(n)
    integer :: i
    do i = 1, n
      r(i) = i
    end do
  end function
  function grid(m, n) result(g)
    integer, intent(in) :: m, n
    real :: g(m, 2:n)
    integer :: i, j
    do j = 2, n
      do i = 1, m
        g(i, j) = 10 * i + j
      end do
    end do
  end function
  function rotate(c) result(d)
    complex(8), intent(in) :: c
    complex(8) :: d
    d = c * (0d0, 1d0)
  end function
  complex(8) function roots(c)
    complex(8), intent(in) :: c
    roots = sqrt(c) + exp(c) / c
  end function
  complex function half(c)
    complex, intent(in) :: c
    half = c / 2
  end function
end program
