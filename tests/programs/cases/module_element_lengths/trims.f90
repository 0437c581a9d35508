module mbelem
  implicit none
contains
  function pick(w, n) result(r)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: n
    character(len=len_trim(w(n + 1)) + 1) :: r
    r = w(n + 1)
    r(len(r):len(r)) = '!'
  end function
  function corner(w) result(r)
    character(len=*), intent(in) :: w(2, 2)
    character(len=max(len_trim(w(2, 1)), len_trim(w(1, 2)))) :: r
    r = w(2, 1)
  end function
  subroutine fill(w, c)
    character(len=*), intent(in) :: w(3)
    character(len=len_trim(w(3))), intent(out) :: c
    c = repeat('z', len(c))
  end subroutine
end module
module mbelem2
  use mbelem
end module
