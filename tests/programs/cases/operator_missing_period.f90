! A relational or logical operator, or a logical constant, written without
! its closing period: one message at the period, naming the operator.
program operator_missing_period
  type pair
    integer :: k
  end type
  type(pair) :: v
  integer, parameter :: n = 1
  logical, parameter :: q = n .eq 1
  integer :: i, a(3)
  logical :: l
  i = 1; a = 1; v%k = 1; l = .true.
  if (i .eq 1) print *, 'a'
  if (i .eq. 1 .and l) print *, 'b'
  if (v .ne 1) print *, 'c'
  l = .not l
  if (a(1) .gt a(2) .or. l) print *, 'd'
  l = .false
  a(i) = 2
end program
