! Result bounds that call PURE and ELEMENTAL functions of the module.
module mpurebits
  implicit none
  type bitset
    integer :: w(3) = 0
  end type
contains
  elemental integer function card(s)
    type(bitset), intent(in) :: s
    integer :: i, j
    card = 0
    do i = 1, 3
      do j = 0, 31
        if (btest(s%w(i), j)) card = card + 1
      end do
    end do
  end function
  pure integer function twice(n)
    integer, intent(in) :: n
    twice = 2 * n
  end function
  pure integer function total(v, k)
    integer, intent(in) :: v(:), k
    total = sum(v(1:k))
  end function
  function members(s) result(m)
    type(bitset), intent(in) :: s
    integer :: m(card(s))
    integer :: i, j, k
    k = 0
    do i = 1, 3
      do j = 0, 31
        if (btest(s%w(i), j)) then
          k = k + 1
          m(k) = 32 * (i - 1) + j
        end if
      end do
    end do
  end function
  function padded(s, n) result(m)
    type(bitset), intent(in) :: s
    integer, intent(in) :: n
    integer :: m(0:card(s) + twice(n - 1), max(1, twice(n)))
    m = n
  end function
  function firsts(v, k) result(m)
    integer, intent(in) :: v(:), k
    integer :: m(total(v, twice(k) - k))
    m = k
  end function
end module mpurebits
