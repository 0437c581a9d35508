! CHARACTER results whose length is an array constructor over an
! assumed-shape dummy, given actuals that are array function references.
module lengths_by_elements
contains
  function iota(n) result(r)
    integer, intent(in) :: n
    integer :: r(n)
    integer :: i
    r = (/ (i, i = 1, n) /)
  end function
  function pad(v) result(c)
    integer, intent(in) :: v(:)
    character(len=sum((/ (v(k), k = 1, size(v)) /))) :: c
    c = repeat('x', len(c) - 1) // achar(48 + size(v))
  end function
  integer function width(s)
    character(len=*), intent(in) :: s
    width = len(s)
  end function
end module
program length_from_function_actuals
  use lengths_by_elements
  integer :: n, j
  character(len=12) :: s, t(3)
  n = 3
  j = len(pad(iota(n))) + n
  print *, j
  j = n + len(pad(iota(n)))
  print *, j
  s = pad(iota(n))
  print *, s
  s = pad(iota(2)) // 'y'
  print *, s, n
  print *, n, pad(iota(n)), len(pad(iota(2)))
  print *, width(pad(iota(n))) * 10 + n
  print *, len(pad(iota(len(pad(iota(2))))))
  t = 'a'
  t(2:3) = pad(iota(n - 1))
  print *, t
  if (len(pad(iota(n))) + n > 8) print *, 'long'
end program
