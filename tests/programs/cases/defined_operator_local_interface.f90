! An operator interface block of the main program over external functions
! whose results are sized by components of the operand.
module tp
  type vec
    real :: v(5)
    integer :: n
  end type vec
end module tp
function firstn(a) result(r)
  use tp
  type(vec), intent(in) :: a
  real :: r(a%n)
  r = a%v(:a%n)
end function firstn
function allv(a) result(r)
  use tp
  type(vec), intent(in) :: a
  real :: r(size(a%v))
  r = a%v
end function allv
program operator_local_interface
  use tp
  implicit none
  interface operator(.first.)
    function firstn(a) result(r)
      use tp
      type(vec), intent(in) :: a
      real :: r(a%n)
    end function firstn
  end interface
  interface operator(.all.)
    function allv(a) result(r)
      use tp
      type(vec), intent(in) :: a
      real :: r(size(a%v))
    end function allv
  end interface
  type(vec) :: x
  x = vec((/ 1., 2., 3., 4., 5. /), 2)
  print '(5f5.1)', .first. x
  print '(5f5.1)', .all. x
  print '(i0)', size(.all. x) + size(.first. x)
end program operator_local_interface
