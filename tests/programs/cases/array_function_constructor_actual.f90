! Array constructors with implied DOs inside the actual arguments of
! non-elemental array functions within array expressions: one or two
! dimensions, a run-time element count, nested references, elemental
! references around or inside the constructor, keyword actuals, array
! intrinsics (CSHIFT, EOSHIFT, PACK, MATMUL), the reference as the whole
! right-hand side, under WHERE, in a reduction and in a CALL.
module array_function_actuals
  implicit none
contains
  function twice(x) result(y)
    integer, intent(in) :: x(:)
    integer :: y(size(x))
    y = 2*x
  end function
  function plus(x, k) result(y)
    integer, intent(in) :: x(:), k
    integer :: y(size(x))
    y = x + k
  end function
  function tr(x) result(y)
    integer, intent(in) :: x(:,:)
    integer :: y(size(x, 2), size(x, 1))
    y = transpose(x)
  end function
  integer function total(x)
    integer, intent(in) :: x(:)
    total = sum(x)
  end function
  elemental integer function sq(i)
    integer, intent(in) :: i
    sq = i*i
  end function
  function rev(x) result(y)
    character(len=*), intent(in) :: x(:)
    character(len=3) :: y(2)
    y = x(size(x):1:-1)
  end function
  subroutine show(x)
    integer, intent(in) :: x(:)
    print '(6i4)', x
  end subroutine
end module

program constructor_actuals
  use array_function_actuals
  implicit none
  integer :: pp(4) = (/4, 3, 2, 1/), v(4), w(6), q(2,2), i, j, n
  character(len=3) :: c(2) = (/'ab ', 'cd '/), c2(2)
  n = 4
  v = pp + twice(pp - (/ (i, i = 1, n) /))
  print '(6i4)', v
  v = twice(pp - (/ (i, i = 1, n) /))
  print '(6i4)', v
  w = 1 + twice((/ (i, i = 1, n), n, n /) * 3)
  print '(6i4)', w
  q = reshape((/1, 2, 3, 4/), (/2, 2/))
  q = q + tr(q * reshape((/ (i, i = 1, n) /), (/2, 2/)))
  print '(6i4)', q
  v = pp + twice(plus(pp - (/ (i, i = 1, n) /), 1))
  print '(6i4)', v
  v = pp + twice(sq(pp) - (/ (i*i, i = 1, n) /))
  print '(6i4)', v
  v = pp + twice(pp - sq((/ (i, i = 1, n) /)))
  print '(6i4)', v
  v = pp + twice(pp - (/ (i, i = 1, size(pp)) /) + (/ (2*i, i = 1, n) /))
  print '(6i4)', v
  v = pp + cshift(pp - (/ (i, i = 1, n) /), 1)
  print '(6i4)', v
  v = pp + total(pp - (/ (i, i = 1, n) /))
  print '(6i4)', v
  v = pp + plus(k = n, x = pp - (/ (i, i = 1, n) /))
  print '(6i4)', v
  v = pp + twice(twice(pp - (/ (i, i = 1, n) /)) + (/ (i, i = 1, n) /))
  print '(6i4)', v
  v = pp + eoshift(pp - (/ (i, i = 1, n) /), shift = -1, boundary = n)
  print '(6i4)', v
  v(1:2) = pp(1:2) + pack(pp, pp - (/ (i, i = 1, n) /) > 0)
  print '(6i4)', v(1:2)
  q = reshape((/1, 2, 3, 4/), (/2, 2/))
  q = q + matmul(q, reshape(pp - (/ (i, i = 1, n) /), (/2, 2/)))
  print '(6i4)', q
  v = 0
  v(n:1:-1) = pp + plus(twice(pp + (/ (i, i = n, 1, -1) /)), n)
  print '(6i4)', v
  v = pp
  v(2:4) = v(1:3) + twice(v(2:4) - (/ (i, i = 1, n - 1) /))
  print '(6i4)', v
  v = 0
  where (pp > 1) v = pp + twice(pp - (/ (i, i = 1, n) /))
  print '(6i4)', v
  print '(6i4)', sum(pp + twice(pp - (/ (j, j = 1, n) /))), pp + twice(pp - (/ (j, j = 1, n) /))
  call show(pp + twice(pp - (/ (i, i = 1, n) /)))
  c2 = rev(c // (/ (achar(48 + i), i = 1, 2) /))
  print '(2a4)', c2
  c2 = c(:)(1:1) // rev(c(:)(2:2) // (/ (achar(48 + i), i = 1, 2) /))
  print '(2a4)', c2
end program
