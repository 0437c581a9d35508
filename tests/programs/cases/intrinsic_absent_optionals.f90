! Array intrinsics given absent OPTIONAL scalars (BOUNDARY, DIM) and an
! ORDER of assumed shape.
module absent_optionals
contains
  subroutine shifts(x, d, b, l)
    integer, intent(in) :: x(:,:)
    integer, intent(in), optional :: d, b
    logical, intent(in), optional :: l
    print '(6i4)', cshift(x, 1, d), eoshift(x, -1, b, d)
    print '(6i4)', eoshift(x(1, :), 1, b), eoshift(x(:, 2), -1, boundary=b)
    print '(6l2)', eoshift(x > 2, 1, l)
  end subroutine
  subroutine orders(x, o, p)
    integer, intent(in) :: x(:), o(:), p(:)
    print '(6i4)', reshape(x, (/ 2, 2 /), order=o)
    print '(6i4)', reshape(x, (/ 2, 3 /), p, o)
  end subroutine
end module
program intrinsic_absent_optionals
  use absent_optionals
  integer :: k(2,3)
  k = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  call shifts(k)
  call shifts(k, 2, 9, .true.)
  call orders((/ 1, 2, 3, 4 /), (/ 2, 1 /), (/ 0, -1 /))
  call orders((/ 1, 2, 3, 4 /), (/ 1, 2 /), (/ 7 /))
end program
