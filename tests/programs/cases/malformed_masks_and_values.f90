! Empty WHERE masks, a type name among constructor values and a RESHAPE
! into a shape too large to count: each gets its message, none stops the
! compiler.
module shapes
  type pt
    real :: x
    real :: v(2)
  end type
end module

program malformed_masks_and_values
  use shapes
  integer :: a(4), i
  real :: y(2), b(5, 4)
  type(pt) :: q
  a = (/ 1, 20, 3, 40 /)
  where ( )a > 10) a = -a
  where ()
    a = 0
  elsewhere (a > 2)
    a = 1
  end where
  y = (/ 1.0, pt /)
  q = pt(1.0, (/ 2.0, pt /))
  b = reshape((/ (real(i), i = 1, 20) /), (/ 2147483647, 4 /))
  print *, a, y, q%x, b(1, 1)
end program
