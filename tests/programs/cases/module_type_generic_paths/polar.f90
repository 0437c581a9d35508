! A generic named as the type it uses: another way to construct one.
module polar_points
  use points
  implicit none
  interface point
    module procedure on_diagonal
  end interface
contains
  function on_diagonal(r) result(p)
    real, intent(in) :: r
    type(point) :: p
    p%x = r
    p%y = 2 * r
  end function on_diagonal
end module polar_points
