! CHARACTER and INTEGER named-constant arrays that another module's
! result lengths read.
module tables
  implicit none
  character(len=5), parameter :: names(0:3) = (/ 'ab   ', 'cdef ', '     ', 'g h i' /)
  character(len=2), parameter :: units(3) = (/ 'kg', 'm ', 's ' /)
  character(len=3), parameter :: cells(2, 2) = reshape((/ 'a  ', 'bb ', ' c ', 'ddd' /), (/ 2, 2 /))
  integer, parameter :: lo = -1
  character(len=2), parameter :: signs(lo:1) = (/ '- ', '0 ', '+ ' /)
  integer, parameter :: none(2:1) = 0
  integer, parameter :: grid(2, 3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
end module tables
