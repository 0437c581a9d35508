! Constant expressions selecting a component of every element of a named
! structure-array constant, of a section of one (of no elements too) and
! of a component array, for constants of the unit and for constants a
! module gives.
module mc_parts
  implicit none
  type pair
    integer :: a, b
  end type
  type holder
    type(pair) :: p(2)
    character(len=4) :: s
  end type
  type(pair), parameter :: sq(3) = (/ pair(1, 1), pair(2, 4), pair(3, 9) /)
  type(holder), parameter :: hs(2) = (/ holder(sq(1:2), 'hell'), holder(pair(7, 8), 'worl') /)
end module
program mc_parts_show
  use mc_parts, only: pair, holder, sq, h => hs
  implicit none
  type(pair), parameter :: own(2, 2) = reshape((/ pair(1, 2), pair(3, 4), pair(5, 6), pair(7, 8) /), (/ 2, 2 /))
  integer, parameter :: k = 2
  integer, parameter :: as(3) = sq%b
  integer, parameter :: bs(2) = sq(2:3)%a + sq(1:2)%b
  integer, parameter :: cs(2) = h%p(k - 1)%b
  type(pair), parameter :: ps(2) = h%p(k)
  character(len=3), parameter :: ss(2) = h%s(2:4)
  integer, parameter :: rv(3) = sq(3:1:-1)%a
  integer, parameter :: oa(2, 2) = own%a
  integer, parameter :: ob(2) = own(2, :)%b
  integer, parameter :: n = size(sq%a) + lbound(own%b, 2)
  integer, parameter :: z0(0) = sq(3:1)%b
  character(len=2), parameter :: z1(0) = h(2:1)%s(1:2)
  type(pair), parameter :: z2(0) = h(2:1)%p(2)
  integer, parameter :: z3(0) = h(2:1)%p(1)%a
  integer :: m(3)
  m = sq%a * 10
  print '(3i4)', as
  print '(2i4)', bs
  print '(2i4)', cs
  print '(4i4)', ps
  print '(2(1x, a))', ss
  print '(3i4)', rv
  print '(4i4, 2i4)', oa, ob
  print '(i4)', n
  print '(5i4)', size(z0), size(z1), len(z1), size(z2), size(z3)
  print '(3i4)', m
end program
