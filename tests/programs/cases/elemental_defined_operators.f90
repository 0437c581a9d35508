module vec_ops
  implicit none
  type money
    integer :: cents
  end type money
  interface operator(+)
    module procedure add_m
  end interface
  interface operator(-)
    module procedure neg_m
  end interface
  interface operator(.scaled.)
    module procedure scale_m
  end interface
  interface operator(>)
    module procedure gt_m
  end interface
contains
  elemental function add_m(a, b) result(c)
    type(money), intent(in) :: a, b
    type(money) :: c
    c%cents = a%cents + b%cents
  end function add_m
  elemental function neg_m(a) result(c)
    type(money), intent(in) :: a
    type(money) :: c
    c%cents = -a%cents
  end function neg_m
  elemental function scale_m(a, k) result(c)
    type(money), intent(in) :: a
    integer, intent(in) :: k
    type(money) :: c
    c%cents = a%cents * k
  end function scale_m
  elemental logical function gt_m(a, b)
    type(money), intent(in) :: a, b
    gt_m = a%cents > b%cents
  end function gt_m
end module vec_ops

program elemental_operators
  use vec_ops
  implicit none
  type(money) :: v(4), w(4), big(2, 3)
  integer :: k(4), i, j
  v%cents = (/ 5, -3, 12, 7 /)
  w = money(100) + v
  write(*,'(4i6)') w%cents
  w = -v
  write(*,'(4i6)') w%cents
  k = (/ 1, 2, 3, 4 /)
  w = v .scaled. k
  write(*,'(4i6)') w%cents
  w(2:4) = v(1:3) + v(2:4)
  write(*,'(4i6)') w%cents
  write(*,'(4l2)') v > money(6)
  write(*,'(i3)') count(v > w)
  do j = 1, 3
    do i = 1, 2
      big(i, j)%cents = 10 * i + j
    end do
  end do
  big = big + big .scaled. 2
  write(*,'(3i6)') (big(i, :)%cents, i = 1, 2)
  w = -(v + v)
  write(*,'(4i6)') w%cents
end program elemental_operators
