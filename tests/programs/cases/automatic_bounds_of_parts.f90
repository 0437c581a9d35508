! Automatic arrays whose bounds are elements or components of dummies.
module part_bounds
  implicit none
  type shape2
    integer :: n
    integer :: dims(2)
  end type
contains
  subroutine table(g)
    type(shape2), intent(in) :: g
    real :: e(g%n, g%n), w(g%dims(1):g%dims(2))
    integer :: i, j
    forall (i = 1:g%n, j = 1:g%n) e(i, j) = 10*i + j
    w = 0.5
    write(*, '(3f6.1)') e
    write(*, '(i3, i3, 6f5.1)') lbound(w), ubound(w), w
    write(*, '(i3)') size(e)
  end subroutine

  real function total(dims, a)
    integer, intent(in) :: dims(3)
    real, intent(in) :: a(:)
    real :: t(dims(2) - dims(1) + 1, dims(3))
    t = spread(a(dims(1):dims(2)), 2, dims(3))
    total = sum(t)
  end function
end module

program main
  use part_bounds
  implicit none
  type(shape2) :: g
  real :: a(8)
  integer :: i
  g = shape2(3, (/ -1, 2 /))
  call table(g)
  a = (/ (real(i), i = 1, 8) /)
  write(*, '(f8.1)') total((/ 2, 5, 3 /), a), total((/ 1, 8, 1 /), a)
end program
