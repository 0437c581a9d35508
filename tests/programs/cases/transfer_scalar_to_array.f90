! TRANSFER of a scalar SOURCE to an array MOLD: the result has as many
! elements as the scalar's bytes fill.
program main
  implicit none
  real(8) :: d
  integer(8) :: l
  real :: r
  integer :: k(2), i
  integer(2) :: h(2)
  d = 2.5d0
  l = 1234567890123_8
  r = -1.5
  write(*, '(2z10)') transfer(d, (/ 0 /))
  k = transfer(l, k)
  write(*, '(2i12)') k
  h = transfer(r, (/ 0_2 /))
  write(*, '(2z6)') h
  write(*, '(i3)') size(transfer(d, (/ 0_2 /))), size(transfer(r, (/ 0_8 /)))
  write(*, '(f8.3)') transfer(transfer(d, (/ (0, i = 1, 2) /)), d)
end program
