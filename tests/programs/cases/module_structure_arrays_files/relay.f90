! A module that uses the constants in its own constant expressions and
! passes some on, one renamed.
module mc_relay
  use mc_shapes, only: pair, holder, sq, rev, hs, web, rw => row
  implicit none
  integer, parameter :: q = rev(1)%b + hs(2)%p(2)%a
  type(pair), parameter :: picked(2) = hs(1)%p
  type(holder), parameter :: back = holder(rev(2:3))
  integer, parameter :: bs(3) = (/ sq(1)%b, sq(2)%b, sq(3)%b /)
end module
