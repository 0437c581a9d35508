module nmg
  implicit none
  integer :: ia = 1
  real :: rb(2) = (/ 1.5, 2.5 /)
  namelist /grp/ ia, rb
end module
