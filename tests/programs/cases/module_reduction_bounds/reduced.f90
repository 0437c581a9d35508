module mbred
  implicit none
contains
  function words(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=1) :: r(sum(len_trim(w)))
    integer :: i, j, k
    k = 0
    do i = 1, size(w)
      do j = 1, len_trim(w(i))
        k = k + 1
        r(k) = w(i)(j:j)
      end do
    end do
  end function
  function widest(w) result(r)
    character(len=*), intent(in) :: w(3)
    integer :: r(maxval(len_trim(w)))
    r = minval(len_trim(w))
  end function
  function spread2(v, n) result(r)
    integer, intent(in) :: v(0:2), n
    integer :: r(max(count(v /= n), 1), product(v) - minval(v))
    r = 1
  end function
  function around(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(-count(v < 0):maxval(v))
    r = 0
  end function
end module
module mbpass
  use mbred
end module
