! SCAN and VERIFY take CHARACTER strings: numeric or LOGICAL ones are
! refused (2206), with and without BACK=.
program scan_verify_argument_types
  implicit none
  real :: x, y
  integer :: i, j
  logical :: l, m
  x = 1.0; y = 2.0; i = 1; j = 2; l = .true.; m = .false.
  print *, scan(x, y)
  print *, verify(x, y, back=.true.)
  print *, scan(i, j, .true.)
  print *, verify(l, m)
  print *, scan('abc', 'c'), verify('abc', 'a', back=.true.)
end program scan_verify_argument_types
