! Substrings of named-constant elements and components out of range.
program constant_substring_errors
  implicit none
  type pair
    character(len=5) :: s
  end type
  character(len=3), parameter :: tbl(3) = (/ 'one', 'two', 'six' /)
  type(pair), parameter :: c = pair('hello')
  character(len=*), parameter :: e1 = tbl(2)(2:5)
  character(len=*), parameter :: e2 = c%s(0:2)
  integer, parameter :: n = len(tbl(4)(1:2))
  character(len=2), parameter :: e3 = tbl(1)(2)
  print *, e1, e2, n, e3
end program constant_substring_errors
