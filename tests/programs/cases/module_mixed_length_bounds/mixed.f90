module mmixedlen
  implicit none
  type pair
    integer :: n, m
  end type
  type holder
    type(pair) :: p
  end type
contains
  function lenelem(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k(3)
    integer :: r(len(s) + k(2))
    r = 1
  end function
  function trimcomp(s, g) result(r)
    character(len=*), intent(in) :: s
    type(pair), intent(in) :: g
    integer :: r(g%n:len_trim(s) + g%m)
    r = 2
  end function
  function maxelem(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k(:)
    integer :: r(max(len(s), k(1)), count(k > k(2)))
    r = 3
  end function
  function nested(w, h, k) result(r)
    character(len=*), intent(in) :: w(:)
    type(holder), intent(in) :: h
    integer, intent(in) :: k(0:, :)
    integer :: r(len(w) - h%p%n:sum(len_trim(w)) + k(1, 2) * h%p%m)
    r = 4
  end function
end module
module mmixedpass
  use mmixedlen
end module
