! The mask of a nested WHERE and of a masked ELSEWHERE is evaluated only
! where the control mask is true: 100 / k and an elemental 100 / k under
! k /= 0 never divide by zero.
module wmwc
  implicit none
contains
  elemental integer function inv(k)
    integer, intent(in) :: k
    inv = 100 / k
  end function
end module wmwc
program where_masks_within_control
  use wmwc
  implicit none
  integer :: k(6), y(6)
  k = (/ 5, 0, 20, 0, -4, 1 /)
  y = 0
  where (k /= 0)
    where (inv(k) > 10)
      y = 1
    elsewhere (inv(k) < 0)
      y = 2
    elsewhere
      y = 3
    end where
  elsewhere
    y = 4
  end where
  print *, y
  y = 0
  where (k == 0)
    y = 5
  elsewhere (inv(k) > 10)
    y = 6
  elsewhere (100 / k < 0)
    y = 7
  end where
  print *, y
  y = 0
  where (k == 0)
    y = 5
  elsewhere
    where (100 / k >= 20) y = 8
    where (100 / k < 20) y = 9
  end where
  print *, y
end program where_masks_within_control
