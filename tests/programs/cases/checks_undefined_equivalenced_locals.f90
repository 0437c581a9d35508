! Undefined-value checks (-Hu) of local variables in an EQUIVALENCE: at
! entry their storage is filled, so a member nothing sets is reported where
! it is read, through either name, and a value set through one name is
! seen through the other; a half set through a shorter member leaves the
! other half undefined. A class with an initialised, a SAVEd or a COMMON
! member is not filled: it keeps its value.
subroutine locals()
  implicit none
  real :: a, b(4)
  integer :: w, k
  integer(2) :: h(2)
  equivalence (a, b(2)), (w, h)
  k = 0
  if (b(3) > 0.0) k = 1
  if (a > 0.0) k = 2
  b(2) = 2.5
  h(1) = 1
  print *, a, w /= 0
  if (h(2) == 0) k = 3
end subroutine locals

subroutine kept()
  implicit none
  integer :: i = 7, j, m, n
  real :: r, q
  save j
  common /blk/ m
  equivalence (i, r), (j, q), (m, n)
  print *, i, n
  if (j /= 5) print *, 'first'
  j = 5
end subroutine kept

block data init
  integer :: m
  common /blk/ m
  data m /3/
end block data init

program hu_equivalenced_locals
  implicit none
  call locals()
  call kept()
  call kept()
end program hu_equivalenced_locals
