! Undefined-value checks (-Hu) of assumed-shape INTENT(OUT) dummies whose
! actuals are sections of steps: at entry each element of the section
! becomes undefined, so one the procedure leaves unset is reported where
! the caller reads it, and the elements between keep their values (two
! dimensions, a negative step, CHARACTER of assumed length, structures
! filled whole and by their parts, a type's default kept).
module hu_strided_out
  implicit none
  type pair
    integer :: a, b
  end type pair
  type cell
    integer :: tag = 7
    real :: val
  end type cell
contains
  subroutine first_only(x)
    real, intent(out) :: x(:)
    x(1) = 1.0
  end subroutine first_only
  subroutine corner(m)
    integer, intent(out) :: m(:,:)
    m(1,1) = 4
  end subroutine corner
  subroutine names(c)
    character(len=*), intent(out) :: c(:)
    c(1) = 'xyz'
  end subroutine names
  subroutine pairs(p)
    type(pair), intent(out) :: p(:)
    p(1) = pair(2, 3)
  end subroutine pairs
  subroutine clear(c)
    type(cell), intent(out) :: c(:)
    c(1)%val = 2.0
  end subroutine clear
end module hu_strided_out

program checks_intent_out_strided
  use hu_strided_out
  implicit none
  real :: b(6)
  integer :: m(4,3), k
  character(len=3) :: c(4)
  type(pair) :: p(4)
  type(cell) :: q(4)
  b = 8.0
  m = 7
  c = 'abc'
  p = pair(5, 6)
  q = cell(1, 3.0)
  k = 0
  call first_only(b(1:6:2))
  print *, b(1), b(2), b(4), b(6)
  if (b(3) > 0.0) k = 1
  call corner(m(1:3:2, 2:3))
  print *, m(1,2), m(2,2), m(4,3), m(1,1), m(3,1)
  if (m(3,3) > 0) k = 2
  call names(c(4:1:-2))
  print *, c(4), ' ', c(3), ' ', c(1)
  if (c(2) == 'abc') k = 3
  call pairs(p(2:4:2))
  print *, p(2)%a, p(2)%b, p(1)%a, p(3)%b
  if (p(4)%b > 0) k = 4
  call clear(q(1:4:2))
  print *, q(1)%val, q(1)%tag, q(3)%tag, q(2)%val, q(4)%tag
  if (q(3)%val > 0.0) k = 5
end program checks_intent_out_strided
