! Under -Keval: a unit whose division becomes a reciprocal product, then a
! procedure and a BLOCK DATA.
program keval_units_after_division
  implicit none
  real :: w(4), t
  integer :: i
  common /c/ t
  double precision :: acc
  w = (/ 1.5, 3.0, 4.5, 6.0 /)
  acc = 0
  do i = 1, 4
    acc = acc + dble(w(i)) / 4.0d0
  end do
  print '(f8.4)', acc
  call show(w(2) / 2.0)
end program

subroutine show(x)
  real :: x, t
  common /c/ t
  print '(2f8.4)', x, t
end subroutine

block data init
  real :: t
  common /c/ t
  data t / 2.25 /
end block data
