module melemwise
  implicit none
contains
  function widest(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(maxval(abs(v)))
    r = 1
  end function
  function squares(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(sum(v * v))
    r = 2
  end function
  function apart(v, u) result(r)
    integer, intent(in) :: v(3), u(3)
    integer :: r(sum(abs(v - u)) + 1)
    r = 3
  end function
  function shifted(v, n) result(r)
    integer, intent(in) :: v(:, :)
    integer, intent(in) :: n
    integer :: r(-minval(-v + n):maxval(2 * v / 2), abs(n) + product(v + 1 - v))
    r = 4
  end function
  function near(v, n) result(r)
    integer, intent(in) :: v(0:3), n
    integer :: r(count(abs(v - n) <= 1))
    r = 5
  end function
end module
