! A defined operator whose specific takes assumed-shape arrays and returns
! an array whose bounds are SIZE of its dummies; a VALUE scalar operand.
module matrix_ops
  implicit none
  interface operator(.x.)
    module procedure mul_r8
  end interface
  interface operator(.scaled.)
    module procedure scaled
  end interface
contains
  function mul_r8(a, b) result(c)
    real(8), intent(in) :: a(:,:), b(:,:)
    real(8) :: c(size(a,1), size(b,2))
    c = matmul(a, b)
  end function
  function scaled(a, f) result(c)
    real, intent(in) :: a(:)
    real, intent(in) :: f
    real :: c(size(a))
    c = a * f
  end function
end module

program defined_operator_arrays
  use matrix_ops
  implicit none
  real(8) :: a(2,3), b(3,2), c(2,2)
  real :: v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  integer :: i
  a = reshape((/ (dble(i), i = 1, 6) /), (/ 2, 3 /))
  b = transpose(a)
  c = a .x. b
  print '(4f8.2)', c
  print '(4f8.2)', (a .x. b) + 1.0d0
  print '(4f8.2)', v .scaled. 2.5
  print '(2f8.2)', v(2:3) .scaled. (-1.0)
end program
