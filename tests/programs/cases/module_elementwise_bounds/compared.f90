module mcompared
  implicit none
contains
  function filled(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=len(w)) :: r(count(w /= ' '))
    r = pack(w, w /= ' ')
  end function
  function later(w, c) result(r)
    character(len=*), intent(in) :: w(:), c
    integer :: r(count(w >= c) + count('abcdefghij' == w))
    r = 6
  end function
  function above(x, n) result(r)
    real, intent(in) :: x(:)
    integer, intent(in) :: n
    integer :: r(count(x > n))
    r = 7
  end function
  function wider(x, y, n) result(r)
    real, intent(in) :: x(:), y(:)
    integer, intent(in) :: n
    integer :: r(count(n < x - y) + count(x * 2 >= y))
    r = 8
  end function
end module
module mcompass
  use mcompared
end module
