! An OPTIONAL dummy in INDEX, SCAN or VERIFY of a length or bound, of a
! substring or concatenation too: 2047 at its declaration.
module search_optional_dummy
  implicit none
contains
  function f(s, t) result(r)
    character(*), intent(in) :: s
    character(*), intent(in), optional :: t
    character(len=index(s // t, ',')) :: r
    r = s
  end function
  function g(s, t) result(r)
    character(*), intent(in) :: s
    character(*), intent(in), optional :: t
    integer :: r(scan(s(2:), t(1:1)))
    r = 1
  end function
end module
