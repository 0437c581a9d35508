! Module procedures whose array result bounds and CHARACTER lengths take
! elements of INTEGER named-constant arrays subscripted by the dummies
! (of rank 1 and of rank 2 with a lower bound not 1); the caller, which
! has no such constant, sizes each result from its actuals.
module constant_elements
  implicit none
  integer, parameter :: dims(3) = (/ 2, 3, 4 /)
  integer, parameter :: grid(0:1, 2) = reshape((/ 5, 6, 7, 8 /), (/ 2, 2 /))
contains
  function cells(k) result(v)
    integer, intent(in) :: k
    real :: v(dims(k))
    v = 1.0
  end function
  function corner(i, j) result(v)
    integer, intent(in) :: i, j
    integer :: v(grid(i, j) - dims(j + 1), 2)
    v = 0
  end function
  function label(k) result(s)
    integer, intent(in) :: k
    character(len=k * dims(2) + dims(4 - k)) :: s
    s = repeat('ab', len(s))
  end function
end module

program module_constant_element_bounds
  use constant_elements
  implicit none
  integer :: k
  write (*, '(3i4)') (size(cells(k)), k = 1, 3)
  write (*, '(4i4)') size(corner(0, 1)), size(corner(1, 1)), size(corner(0, 2)), size(corner(1, 2))
  write (*, '(a, i4)') label(1), len(label(1))
  write (*, '(a, i4)') label(3), len(label(3))
end program
