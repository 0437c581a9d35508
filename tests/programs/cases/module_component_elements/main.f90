! A user of array results whose extents are elements of array components
! of its actual arguments, reached through a module that passes them on.
program component_elements
  use relay
  implicit none
  type(grid) :: g
  type(box) :: b
  write (*, '(2I3)') shape(cells(g))
  g%dims = (/ 4, 1 /)
  write (*, '(2I3)') shape(cells(g))
  b%side = reshape((/ 1, 2, 3, 4 /), (/ 2, 2 /))
  b%g%dims = (/ 5, 0 /)
  write (*, '(9I3)') along(b, 1)
  write (*, '(9I3)') along(b, 2), size(along(b, 2))
end program
