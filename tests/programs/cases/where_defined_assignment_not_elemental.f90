! A defined assignment inside WHERE whose specific is not ELEMENTAL gets
! 2554, outside and inside FORALL and in ELSEWHERE (before, the call
! assigned every element regardless of the mask).
module wnedef
  implicit none
  type tn
    integer :: v
  end type tn
  interface assignment(=)
    module procedure seta
  end interface
contains
  pure subroutine seta(a, b)
    type(tn), intent(out) :: a(:)
    integer, intent(in) :: b(:)
    a%v = b * 3
  end subroutine seta
end module wnedef
program where_not_elemental
  use wnedef
  implicit none
  type(tn) :: z(2, 3)
  integer :: i, k(3)
  z%v = 1
  k = (/ 1, 2, 3 /)
  where (k > 1) z(1, :) = k
  print *, z%v
  forall (i = 1:2)
    where (k > 2) z(i, :) = k
  end forall
  where (k > 1)
    z(2, :) = k + 1
  elsewhere
    z(2, :) = k
  end where
  print *, z%v
end program where_not_elemental
