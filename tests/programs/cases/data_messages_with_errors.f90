! A unit with a serious error elsewhere still has its DATA statements
! checked: too many values, a value left over, storage initialised twice,
! a value that does not fit; an entity the front end refused (no type)
! gets no DATA message of its own. A BLOCK DATA unit with an error checks
! its COMMON placement too.
block data init
  integer :: nb, loose
  common nb
  data nb /1/, loose /2/
  integer :: wrong = .true. + 1
end block data

program data_messages_with_errors
  implicit none
  integer :: a(3), b, twice(2)
  real :: x
  character(len=3) :: c
  equivalence (twice(2), b)
  data a / 1, 2, 3, 4 /
  data x / 2*1.0 /
  data twice / 5, 6 /, b / 7 /
  data c / 5 /, zz / 1 /
  call report(a, x, c)
  x = c + 1
end program
