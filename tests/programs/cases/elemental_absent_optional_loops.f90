! Absent OPTIONAL scalars passed on to elemental references in a loop over
! columns, beside omitted ones, under WHERE and under reductions.
module m25
  implicit none
contains
  elemental real function sc(x, f, g)
    real, intent(in) :: x
    real, intent(in), optional :: f
    integer, intent(in), optional :: g
    sc = x
    if (present(f)) sc = x * f
    if (present(g)) sc = sc + g
  end function
  subroutine grid(x, f, g)
    real, intent(in) :: x(:, :)
    real, intent(in), optional :: f
    integer, intent(in), optional :: g
    real :: y(size(x, 1), size(x, 2))
    integer :: j
    do j = 1, size(x, 2)
      y(:, j) = sc(x(:, j), f, g) + sc(x(size(x, 1):1:-1, j), g=g)
    end do
    print '(6f7.1)', y
    y = 0
    where (x > 2) y = sc(x, f)
    print '(6f7.1)', y
  end subroutine
  subroutine stats(x, f, m)
    real, intent(in) :: x(:)
    real, intent(in), optional :: f
    logical, intent(in), optional :: m(:)
    print '(3f8.2)', sum(sc(x, f), mask=m), maxval(sc(x, f), mask=m), product(sc(x(2:), f))
    print '(i3, l3)', count(sc(x, f) > 2), any(sc(x, f) < 0)
    print '(3f8.2)', matmul(reshape(sc(x, f), (/ 1, 3 /)), reshape(sc(x, f), (/ 3, 1 /)))
  end subroutine
end module
program r25
  use m25
  real :: a(2, 3)
  a = reshape((/ 1., 2., 3., 4., 5., 6. /), (/ 2, 3 /))
  call grid(a)
  call grid(a, 10.)
  call grid(a, g=1)
  call grid(a, 2., 3)
  call stats((/ 1.0, 2.0, 3.0 /))
  call stats((/ 1.0, 2.0, 3.0 /), -1.5, (/ .true., .false., .true. /))
end program
