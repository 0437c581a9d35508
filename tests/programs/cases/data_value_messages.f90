! DATA statements the compiler accepts with warnings: too few and too many
! values, values of another type, storage initialised twice (directly and
! through EQUIVALENCE), COMMON members outside and blank COMMON inside a
! BLOCK DATA unit. Later values win; refused values leave zeros.
block data init
  integer :: nb, loose
  common nb
  integer :: nc
  common /named/ nc
  data nb /1/, loose /2/, nc /3/
end block data

program data_value_messages
  implicit none
  type t
    integer :: i
  end type
  type u
    integer :: j
  end type
  integer :: few(3), many, a(2), b, twice(2), nc
  real :: x
  logical :: l
  character(len=3) :: c
  type(t) :: s
  equivalence (a(2), b)
  common /named/ nc
  data few /1, 2/
  data many /1, 2/
  data x /'abcd'/, l /1/, c /1/, s /u(4)/
  data a /5, 6/, b /7/
  data twice(1) /8/, twice /9, 10/
  data nc /4/
  write (*, '(3i3)') few
  write (*, '(i3)') many
  write (*, '(a4, l2, i2, i3)') x, l, ichar(c(1:1)), s%i
  write (*, '(3i3)') a, b
  write (*, '(2i3)') twice
  write (*, '(i3)') nc
end program
