! Inside FORALL, a WHERE construct reaching other index values' elements
! evaluates a nested WHERE's and a masked ELSEWHERE's mask only where the
! control mask is true: 100 / k and an elemental 100 / k under k /= 0
! never divide by zero, with masks of constant and of run-time shape.
module fwcm
  implicit none
contains
  elemental integer function inv(k)
    integer, intent(in) :: k
    inv = 100 / k
  end function
end module fwcm
program crossing_masks_in_control
  use fwcm
  implicit none
  integer :: k(2,4), y(2,4), i, n
  integer, allocatable :: ka(:,:), ya(:,:)
  k = reshape((/ 5, 0, 20, 0, -4, 1, 0, 50 /), (/ 2, 4 /))
  y = reshape((/ (10 * i, i = 1, 8) /), (/ 2, 4 /))
  forall (i = 1:2)
    where (k(i,:) /= 0)
      where (inv(k(i,:)) > 10)
        y(i,:) = y(3-i,:) + 1
      elsewhere
        y(i,:) = -y(3-i,:)
      end where
    elsewhere
      y(i,:) = 0
    end where
  end forall
  print *, y
  y = reshape((/ (10 * i, i = 1, 8) /), (/ 2, 4 /))
  forall (i = 1:2)
    where (k(i,:) == 0)
      y(i,:) = y(3-i,:)
    elsewhere (100 / k(i,:) > 10)
      y(i,:) = 7
    elsewhere (inv(k(i,:)) < 0)
      y(i,:) = -y(3-i,:)
    elsewhere
      y(i,:) = 9
    end where
  end forall
  print *, y
  ! The masks' shape known only at run time.
  n = 4
  allocate (ka(2,n), ya(2,n))
  ka = k
  ya = reshape((/ (10 * i, i = 1, 8) /), (/ 2, 4 /))
  forall (i = 1:2)
    where (ka(i,:) == 0)
      ya(i,:) = ya(3-i,:) + 2
    elsewhere (100 / ka(i,:) > 10)
      where (100 / (ka(i,:) - 20) > -6) ya(i,:) = ya(3-i,:) - 2
    elsewhere
      ya(i,:) = 3
    end where
  end forall
  print *, ya
end program crossing_masks_in_control
