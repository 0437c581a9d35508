! Under -Hs a component section out of range in an array constructor item
! is reported once, by the pass that stores the item.
program constructor_component_checks
  implicit none
  type t
    integer :: v(4)
  end type
  type(t) :: w
  integer :: n, v(4)
  w%v = (/ 1, 2, 3, 4 /)
  v = 7
  n = 4
  print '(4i3)', (/ w%v(2:n), v(n:n) /)
  n = 5
  print '(i3)', size((/ w%v(3:n) /))
  print '(i3)', size((/ v(4:n) /))
end program
