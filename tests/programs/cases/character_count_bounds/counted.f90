module mccount
  implicit none
contains
  function nonblank(w) result(r)
    character(len=*), intent(in) :: w(:)
    integer :: r(count(len_trim(w) > 0))
    integer :: i
    r = pack((/ (i, i = 1, size(w)) /), len_trim(w) > 0)
  end function
  function atleast(w, n) result(r)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: n
    integer :: r(2:count(len_trim(w) >= n) + 1)
    r = pack(len_trim(w), len_trim(w) >= n)
  end function
  function fixed(w) result(r)
    character(len=*), intent(in) :: w(3)
    integer :: r(count(len_trim(w) > 1))
    r = pack(len_trim(w), len_trim(w) > 1)
  end function
end module
