! Bounds of function results and automatic arrays that apply array
! operations to explicit-shape dummies of constant bounds, through
! interface bodies and in the procedures themselves.
function fcount(v) result(r)
  integer :: v(4)
  integer :: r(count(v > 0))
  r = pack(v, v > 0)
end function

function fsum(v) result(r)
  integer :: v(3)
  integer :: r(sum(v))
  integer :: i
  r = (/ (i * 10, i = 1, size(r)) /)
end function

function fmax(v) result(r)
  integer :: v(2, 2)
  real :: r(maxval(abs(v)))
  r = 1.5
end function

function fpack(v) result(r)
  integer :: v(5)
  integer :: r(size(pack(v, v > 1)))
  r = pack(v, v > 1) * 2
end function

subroutine autos(v)
  integer :: v(4)
  integer :: w(count(v > 0)), x(sum(v) - 2)
  w = 9
  x = -1
  print *, 'autos', size(w), w, size(x), x
end subroutine

subroutine inner_calls(v)
  integer :: v(4)
  print *, 'inner', size(half(v)), half(v)
contains
  function half(u) result(r)
    integer :: u(4)
    integer :: r(count(u > 1) + 1)
    r = 0
    r(1:count(u > 1)) = pack(u, u > 1) / 2
  end function
end subroutine

program bounds_array_ops_fixed_dummies
  interface
    function fcount(v) result(r)
      integer :: v(4)
      integer :: r(count(v > 0))
    end function
    function fsum(v) result(r)
      integer :: v(3)
      integer :: r(sum(v))
    end function
    function fmax(v) result(r)
      integer :: v(2, 2)
      real :: r(maxval(abs(v)))
    end function
    function fpack(v) result(r)
      integer :: v(5)
      integer :: r(size(pack(v, v > 1)))
    end function
  end interface
  integer :: a(4) = (/ 1, -2, 3, 4 /)
  integer :: b(3) = (/ 1, 0, 2 /)
  integer :: c(2, 2) = reshape((/ 1, -4, 2, 3 /), (/ 2, 2 /))
  integer :: d(5) = (/ 5, 1, 2, 0, 7 /)
  integer :: z(4) = 0
  print *, fcount(a), size(fcount(a))
  print *, size(fcount(z))
  print *, fcount(a + 1)
  print *, fsum(b)
  print *, fmax(c), size(fmax(c))
  print *, fpack(d)
  print *, size(fpack(d - 1))
  call autos(a)
  call autos((/ 0, 1, 1, 1 /))
  call inner_calls(a)
end program
