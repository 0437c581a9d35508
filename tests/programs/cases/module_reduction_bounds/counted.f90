module mbarrops
  implicit none
contains
  function pos(v) result(r)
    integer, intent(in) :: v(4)
    integer :: r(count(v > 0))
    integer :: i, k
    k = 0
    do i = 1, 4
      if (v(i) > 0) then
        k = k + 1
        r(k) = v(i)
      end if
    end do
  end function
  function rep(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(sum(v))
    r = 7
  end function
  function cnt(v, n) result(r)
    integer, intent(in) :: v(3), n
    integer :: r(2:count(v >= n) + 1)
    r = n
  end function
end module
