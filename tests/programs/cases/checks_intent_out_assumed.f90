! Undefined-value checks (-Hu) of assumed-shape INTENT(OUT) dummies: at
! entry the actual's elements become undefined, so an element
! the procedure leaves unset is reported where the caller reads it; past
! an actual of strides the elements between keep their values. A type's
! defaults are stored in each element; a CHARACTER dummy of assumed
! length is filled to its actual's length.
module hu_assumed_out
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
    c(2) = 'xyz'
  end subroutine names
  subroutine pairs(p)
    type(pair), intent(out) :: p(:)
    p(1)%a = 2
    p(1)%b = 3
  end subroutine pairs
  subroutine clear(c)
    type(cell), intent(out) :: c(:)
    c(1)%val = 2.0
  end subroutine clear
end module hu_assumed_out

program checks_intent_out_assumed
  use hu_assumed_out
  implicit none
  real :: a(4), b(6)
  integer :: m(2,3), k
  character(len=3) :: c(2)
  type(pair) :: p(2)
  type(cell) :: q(2)
  a = 9.0
  b = 8.0
  m = 7
  c = 'abc'
  p = pair(5, 6)
  k = 0
  call first_only(a)
  print *, a(1)
  if (a(2) > 0.0) k = 1
  call first_only(b(1:6:2))
  print *, b(1), b(2), b(4), b(6)
  call corner(m)
  print *, m(1,1)
  if (m(2,3) > 0) k = 2
  call first_only(a(2:3))
  print *, a(2)
  call names(c)
  print *, c(2)
  if (c(1) == 'abc') k = 3
  call pairs(p)
  print *, p(1)%a, p(1)%b
  if (p(2)%a > 0) k = 4
  q(2)%val = 3.0
  q(2)%tag = 1
  call clear(q)
  print *, q(1)%val, q(1)%tag, q(2)%tag
  if (q(2)%val > 0.0) k = 5
end program checks_intent_out_assumed
