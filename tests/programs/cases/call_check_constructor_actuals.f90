! Under -Ha an array constructor of constants passed to an explicit-shape
! or assumed-shape dummy is an array actual, not a scalar.
module constructor_actuals
  implicit none
contains
  integer function total(d, b)
    integer, intent(in) :: d(3)
    integer, intent(in) :: b(:)
    total = sum(d) + 10*sum(b)
  end function
end module

program main
  use constructor_actuals
  implicit none
  integer, parameter :: c(3) = (/ 1, 2, 3 /)
  write(*, '(3i6)') total((/ 1, 2, 3 /), (/ 4, 5 /)), total(c, (/ 7 /)), total((/ 3, 2, 1 /), c)
end program
