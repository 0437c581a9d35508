! Derived-type actual arguments that are values: structure constructors,
! parenthesised variables, elements and components (a copy the callee may
! change, leaving the variable alone), and function results, in calls and
! inside expressions.
module shapes
  type pt
    integer :: x
    real :: y
  end type pt
  type seg
    type(pt) :: a, b
    integer :: id
  end type seg
contains
  subroutine show(p)
    type(pt), intent(in) :: p
    print *, p%x, p%y
  end subroutine show
  subroutine bump(p)
    type(pt) :: p
    p%x = p%x + 100
    print *, 'bumped', p%x
  end subroutine bump
  subroutine length(s, n)
    type(seg), intent(in) :: s
    integer, intent(out) :: n
    n = abs(s%b%x - s%a%x) + s%id
  end subroutine length
  integer function getx(p)
    type(pt), intent(in) :: p
    getx = p%x
  end function getx
  type(pt) function mid(p, q)
    type(pt), intent(in) :: p, q
    mid%x = (p%x + q%x) / 2
    mid%y = (p%y + q%y) / 2
  end function mid
end module shapes
program derived_value_actuals
  use shapes
  implicit none
  type(pt) :: v, w(3)
  type(seg) :: s
  integer :: i, n
  v = pt(1, 2.0)
  do i = 1, 3
    w(i) = pt(i, i * 1.5)
  end do
  s = seg(pt(1, 0.0), pt(4, 0.0), 10)
  call show(pt(3, 4.5))
  do i = 1, 2
    call show(pt(i * 10, i * 0.25))
  end do
  call show((v))
  call bump((v))
  call bump((w(2)))
  call bump((s%b))
  print *, v%x, w(2)%x, s%b%x
  call length(seg(pt(2, 0.0), pt(9, 0.0), 1), n)
  print *, n
  call length((s), n)
  print *, n
  print *, getx(pt(9, 0.0)) + getx((w(3))), getx(mid(pt(2, 1.0), (w(3))))
  call show(mid((v), pt(5, 3.0)))
end program derived_value_actuals
