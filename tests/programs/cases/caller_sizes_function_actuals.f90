! Results sized by an array constructor over an assumed-shape dummy,
! given actuals that are array function references.
module sized_by_elements
contains
  function iota(n) result(r)
    integer, intent(in) :: n
    integer :: r(n)
    integer :: i
    r = (/ (i, i = 1, n) /)
  end function
  function span(v) result(out)
    integer, intent(in) :: v(:)
    integer :: out(sum((/ (v(k), k = 1, size(v)) /)))
    out = size(v)
  end function
  function ramp(n) result(out)
    integer, intent(in) :: n
    integer :: out(sum((/ (k, k = 1, n) /)))
    out = n
  end function
  integer function dbl(n)
    integer, intent(in) :: n
    dbl = 2 * n
  end function
  integer function total(w)
    integer, intent(in) :: w(:)
    total = sum(w)
  end function
end module
program caller_sizes_function_actuals
  use sized_by_elements
  integer :: n, m
  integer :: a(10), w(3), b(3), i, c(6, 2)
  n = 4
  m = size(span(iota(n))) + n
  print *, m
  m = n * 100 + sum(span(iota(3)))
  print *, m
  print *, total(span(iota(n))) + 1
  print *, size(span(iota(2))), span(iota(2))
  print *, size(span(span(iota(2)))) - n
  a = 0
  a(1:6) = span(iota(3)) + size(span(iota(n)))
  print *, a
  ! Inside array assignments: before their loops.
  w = (/ 1, 2, 3 /)
  a = 0
  a(1:size(span(w))) = span(w) + n
  print *, a
  a = iota(10) + size(span(w + 1)) + size(ramp(dbl(1)))
  print *, a
  a = 0
  a(1:size(span(iota(3)))) = iota(6) + total(span(span(iota(2))))
  print *, a
  a = iota(10)
  where (a > size(span(iota(2)))) a = size(span(iota(n))) + a
  print *, a
  c = 0
  c(:, 2) = span(iota(3)) * size(span(iota(2)))
  print *, c
  if (size(span(iota(n))) + n > 13) print *, 'large'
  do m = 1, 3
    print *, m + size(span(iota(m)))
  end do
  ! In implied DOs of output lists and constructors.
  print *, (size(span(iota(i))) + n, i = 1, 3)
  write (*, '(3I4)') (total(span(iota(i))), i = 1, 3)
  b = (/ (size(span(iota(i))) + i, i = 1, 3) /) + n
  print *, b
end program
