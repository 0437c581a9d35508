function outer(w, n) result(r)
  implicit none
  character(len=*), intent(in) :: w(:)
  integer, intent(in) :: n
  integer :: r(count(len_trim(w) >= n))
  r = n
end function
