module bnds
  implicit none
  type rec
    real :: x
    integer :: id
    character(len=4) :: tag
  end type rec
contains
  subroutine info(a, tag)
    real, intent(in) :: a(:)
    character(len=*), intent(in) :: tag
    write(*, '(a,a,3i4)') tag, ' lb/ub/size', lbound(a), ubound(a), size(a)
  end subroutine info
  subroutine info0(a)
    real, intent(in) :: a(0:)
    write(*, '(a,3i4,f7.2)') 'lb0 dummy', lbound(a), ubound(a), size(a), a(0)
  end subroutine info0
  subroutine bump(v, n)
    integer, intent(in) :: n
    real, intent(inout) :: v(n)
    v = v + 100
  end subroutine bump
  function ramp(n) result(r)
    integer, intent(in) :: n
    real :: r(n)
    integer :: i
    r = (/ (real(i), i = 1, n) /)
  end function ramp
end module bnds
