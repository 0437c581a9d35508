! DATA statements with implied DOs: a plain list, a nested one in array
! element order, a stepped one that leaves other elements untouched, and
! CHARACTER array elements.
program data_implied_do
  integer :: a(5), c(6), i, j
  real :: b(2, 2)
  character(len=3) :: s(3)
  data (a(i), i = 1, 5) / 10, 20, 30, 40, 50 /
  data ((b(i, j), i = 1, 2), j = 1, 2) / 1.5, 2.5, 3.5, 4.5 /
  data (c(i), i = 1, 5, 2) / 3*0 /
  data (c(i), i = 2, 6, 2) / 3*7 /
  data (s(i), i = 3, 1, -1) / 'xyz', 'klm', 'abc' /
  print *, a
  print *, b(1, 1), b(2, 1), b(1, 2), b(2, 2)
  print *, c
  print *, s(1), ' ', s(2), ' ', s(3)
end program data_implied_do
