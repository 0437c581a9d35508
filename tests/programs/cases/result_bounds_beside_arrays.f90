! Calls of array functions whose result bounds come from their dummies, in
! units that also hold array variables of a module or of COMMON: a module
! procedure calling another, a recursive module function and a recursive
! external one with a COMMON array.
module mm
  implicit none
  integer :: tab(3) = (/ 4, 5, 6 /)
contains
  function twice(x) result(y)
    integer, intent(in) :: x(:)
    integer :: y(2 * size(x))
    y = (/ x, x /) + tab(1)
  end function twice

  subroutine use_it()
    write (*, '(a, 4i3)') 'twice ', twice((/ 1, 2 /))
  end subroutine use_it

  recursive function halves(x) result(y)
    integer, intent(in) :: x(:)
    integer :: y(size(x))
    integer :: r(size(x) - size(x) / 2)
    if (size(x) <= 1) then
      y = x
      return
    end if
    r = halves(x(size(x) / 2 + 1:))
    y(1:size(r)) = r + tab(2)
    y(size(r) + 1:) = x(1:size(x) / 2)
  end function halves
end module mm

recursive function counted(x) result(y)
  implicit none
  integer, intent(in) :: x(:)
  integer :: y(size(x))
  integer :: arr(4), k
  common /blk/ arr, k
  integer :: r(size(x) - 1)
  k = k + 1
  y = k
  if (size(x) > 1) then
    r = counted(x(2:))
    y(2:) = r + arr(1)
  end if
end function counted

program result_bounds_beside_arrays
  use mm
  implicit none
  interface
    recursive function counted(x) result(y)
      integer, intent(in) :: x(:)
      integer :: y(size(x))
    end function counted
  end interface
  integer :: arr(4), k
  common /blk/ arr, k
  arr = 100
  k = 0
  call use_it()
  write (*, '(a, 2i3)') 'twice ', twice((/ 7 /))
  write (*, '(a, 7i4)') 'halves ', halves((/ 1, 2, 3, 4, 5, 6, 7 /))
  write (*, '(a, 5i4)') 'counted ', counted((/ 9, 9, 9, 9, 9 /))
end program result_bounds_beside_arrays
