! A module whose storage EQUIVALENCE overlaps: arrays and scalars of
! different types, a class that starts before the first of its members in
! the storage, initialised members, and other variables around them.
module eqstore
  implicit none
  integer :: before = 11
  integer :: k(3)
  real :: r
  double precision :: d
  integer :: halves(2)
  character(len=8) :: text
  character(len=4) :: word(2)
  integer :: first
  integer :: wide(5)
  integer :: after(2) = (/ 21, 22 /)
  equivalence (r, k(3))
  equivalence (d, halves(1))
  equivalence (word(1), text)
  equivalence (first, wide(4))
  data k /1, 2, 3/
  data text /'abcdefgh'/
end module
