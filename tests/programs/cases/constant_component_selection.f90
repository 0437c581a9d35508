! Initialization expressions selecting components of elements of named
! structure-array constants, also through nested components and inside
! implied DOs.
program constant_component_selection
  implicit none
  type :: pt
    integer :: x, y(2)
  end type
  type :: wrap
    type(pt) :: in
    integer :: z
  end type
  integer :: i, j
  type(pt), parameter :: c(3) = (/ pt(1, (/2,3/)), pt(4, (/5,6/)), pt(7, (/8,9/)) /)
  type(wrap), parameter :: d(2) = (/ wrap(pt(11, (/12,13/)), 14), wrap(pt(21, (/22,23/)), 24) /)
  type(wrap), parameter :: e = wrap(pt(31, (/32,33/)), 34)
  integer, parameter :: m1 = c(2)%x, m2 = c(3)%y(1), m3 = d(2)%in%x, m4 = e%in%y(2)
  integer, parameter :: k1(3) = (/ (c(i)%x, i = 1, 3) /)
  integer, parameter :: k2(3) = (/ (c(i)%y(2), i = 1, 3) /)
  integer, parameter :: k3(2) = (/ (d(i)%in%y(i), i = 1, 2) /)
  integer, parameter :: k4(6) = (/ ((c(j)%y(3 - j), j = 1, 2), d(i)%z, i = 1, 2) /)
  print '(4i4)', m1, m2, m3, m4
  print '(3i4)', k1
  print '(3i4)', k2
  print '(2i4)', k3
  print '(6i4)', k4
end program
