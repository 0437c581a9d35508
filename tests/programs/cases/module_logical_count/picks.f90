! Functions whose result extents count the true elements of a LOGICAL
! dummy array, alone and beside other bound expressions, or take it as
! MERGE's mask.
module picks
  implicit none
contains
  function selected(v, mask) result(s)
    real, intent(in) :: v(:)
    logical, intent(in) :: mask(:)
    real :: s(count(mask))
    s = pack(v, mask)
  end function
  function padded(mask, n) result(k)
    logical, intent(in) :: mask(:, :)
    integer, intent(in) :: n
    integer :: k(count(mask) + n)
    k = n
  end function
  function chosen(v, mask) result(r)
    integer, intent(in) :: v(:)
    logical, intent(in) :: mask(:)
    integer :: r(sum(merge(v, 0, mask)))
    r = 1
  end function
  function fixed(mask) result(r)
    logical, intent(in) :: mask(3)
    integer :: r(count(mask))
    r = 2
  end function
end module
