! The type reaches the program before the generic of its name: both
! constructors stay, in the program and by host association.
program type_generic_paths
  use points, only: point
  use polar_points
  implicit none
  type(point) :: p, q
  p = point(1.0)
  q = point(3.0, 4.0)
  print '(4f6.1)', p, q
  call inner
contains
  subroutine inner
    print '(4f6.1)', point(0.5), point(-1.0, 1.0)
  end subroutine inner
end program type_generic_paths
