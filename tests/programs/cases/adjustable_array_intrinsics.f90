! Array intrinsics of adjustable dummy arrays: the extents the unit
! computed at its entry.
program adjustable_array_intrinsics
  implicit none
  real :: a(6) = (/ 1.0, 5.0, -2.0, 4.0, 3.0, 0.5 /)
  integer :: t(2, 3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  call reduce(a, 6)
  call reduce(a(2:), 3)
  call reduce(a, 0)
  call table(t, 2, 3)
contains
  subroutine reduce(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    write (*, '(i2, 3f7.2, 2i3)') size(x), sum(x), maxval(x), product(x), count(x > 1.0), maxloc(x)
  end subroutine
  subroutine table(y, n, m)
    integer, intent(in) :: n, m
    integer, intent(in) :: y(n, m)
    write (*, '(3i4)') sum(y, dim=1)
    write (*, '(2i4)') maxval(y, dim=2), minloc(y)
    write (*, '(3i4)') transpose(y)
  end subroutine
end program
