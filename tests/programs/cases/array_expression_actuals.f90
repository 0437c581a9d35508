! Array expressions as actual arguments: of assumed-shape and explicit-shape
! dummies, COMPLEX and LOGICAL ones, intrinsic results, and inside a callee.
program array_expression_actuals
  implicit none
  integer :: n(5) = (/-5,-2,3,10,19/), m(2,2)
  real :: r(3) = (/0.5, 1.5, 2.5/)
  complex :: z(2) = (/(1.0,2.0), (3.0,4.0)/)
  m = 1
  call p1(m + 1)
  call p1(reshape(n(2:5), (/2,2/)))
  call p1(transpose(m * 3))
  call p2(r + 1.0, 3)
  call p3(z * (0.0, 1.0))
  call twice(r)
contains
  subroutine p1(a)
    integer, intent(in) :: a(:,:)
    print '(a,6i4)', 'p1', a, size(a, 1), size(a, 2)
  end subroutine
  subroutine p2(a, n)
    integer, intent(in) :: n
    real, intent(in) :: a(n)
    print '(a,4f6.1)', 'p2', a
  end subroutine
  subroutine p3(z)
    complex, intent(in) :: z(:)
    print '(a,4f6.1)', 'p3', z
  end subroutine
  subroutine twice(v)
    real, intent(in) :: v(:)
    call p2(v * 2, size(v))
    call p4(v > 1.0)
  end subroutine
  subroutine p4(l)
    logical, intent(in) :: l(:)
    print '(a,4l2)', 'p4', l
  end subroutine
end program
