! RESHAPE with a constant SHAPE has that shape: an assignment to an array
! of another shape, or an operation with one, is refused.
program reshape_conformance
  real :: a(5,5), b(3,3)
  a = reshape((/ 1, 2, 3, 2, 4, 6, 1, 0, 1 /) * 1.0, (/ 3, 3 /))
  b = reshape((/ (real(i), i = 1, 9) /), (/ 3, 3 /))
  b = b + reshape((/ 1.0, 2.0, 3.0, 4.0 /), (/ 2, 2 /))
  a(1:3, 1:3) = reshape((/ (real(i), i = 1, 9) /), (/ 3, 3 /))
  print *, a(1,1), b(1,1)
end program reshape_conformance
