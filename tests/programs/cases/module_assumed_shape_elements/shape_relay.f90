! Passes on two of shape_sizes' procedures and has one of its own of the
! same kind.
module shape_relay
  use shape_sizes, only: f, h
  implicit none
contains
  function twice(k) result(r)
    integer, intent(in) :: k(:)
    character(len=2 * k(size(k))) :: r
    r = repeat(f(k), 2)
  end function twice
end module shape_relay
