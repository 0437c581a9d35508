! Two modules that give the same names (a counter, a setup routine, a
! type) to entities of their own.
module newton
  implicit none
  integer :: iterations = 0
  type state
     real :: x = 1.0
  end type
contains
  subroutine setup(s, x0)
    type(state), intent(out) :: s
    real, intent(in) :: x0
    s%x = x0
  end subroutine
  subroutine newton_sqrt(s, a)
    type(state), intent(inout) :: s
    real, intent(in) :: a
    integer :: k
    do k = 1, 6
       s%x = 0.5 * (s%x + a / s%x)
       iterations = iterations + 1
    end do
  end subroutine
  real function newton_root(a)
    real, intent(in) :: a
    type(state) :: s
    call setup(s, 1.0)
    call newton_sqrt(s, a)
    newton_root = s%x
  end function
end module

module bisect
  implicit none
  integer :: iterations = 0
  type state
     real :: lo = 0.0, hi = 1.0
  end type
contains
  subroutine setup(s, lo, hi)
    type(state), intent(out) :: s
    real, intent(in) :: lo, hi
    s%lo = lo
    s%hi = hi
  end subroutine
  subroutine bisect_sqrt(s, a)
    type(state), intent(inout) :: s
    real, intent(in) :: a
    real :: mid
    integer :: k
    do k = 1, 20
       mid = 0.5 * (s%lo + s%hi)
       if (mid * mid > a) then
          s%hi = mid
       else
          s%lo = mid
       end if
       iterations = iterations + 1
    end do
  end subroutine
  real function bisect_root(a)
    real, intent(in) :: a
    type(state) :: s
    call setup(s, 0.0, max(1.0, a))
    call bisect_sqrt(s, a)
    bisect_root = s%lo
  end function
end module
