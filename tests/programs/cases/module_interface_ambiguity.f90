! Two modules each give the generic name, the defined operator and the
! assignment a specific of the same arguments: the program that uses both
! cannot tell them apart (warnings), though each module alone is fine;
! its own interface of + over two REALs is refused.
module points
  type point
    real :: x
  end type
end module

module first
  use points
  interface scale
    module procedure scale_one
  end interface
  interface operator(.dot.)
    module procedure dot_one
  end interface
  interface assignment(=)
    module procedure set_one
  end interface
contains
  subroutine scale_one(p, f)
    type(point), intent(inout) :: p
    real, intent(in) :: f
    p%x = p%x * f
  end subroutine
  real function dot_one(p, q)
    type(point), intent(in) :: p, q
    dot_one = p%x * q%x
  end function
  subroutine set_one(p, i)
    type(point), intent(out) :: p
    integer, intent(in) :: i
    p%x = i
  end subroutine
end module

module second
  use points
  interface scale
    module procedure scale_two, scale_int
  end interface
  interface operator(.dot.)
    module procedure dot_two
  end interface
  interface assignment(=)
    module procedure set_two
  end interface
contains
  subroutine scale_two(q, g)
    type(point), intent(inout) :: q
    real, intent(in) :: g
    q%x = q%x / g
  end subroutine
  subroutine scale_int(q, k)
    type(point), intent(inout) :: q
    integer, intent(in) :: k
    q%x = q%x * k
  end subroutine
  real function dot_two(p, q)
    type(point), intent(in) :: p, q
    dot_two = -p%x * q%x
  end function
  subroutine set_two(p, i)
    type(point), intent(out) :: p
    integer, intent(in) :: i
    p%x = -i
  end subroutine
end module

program both
  use first
  use second
  interface operator(+)
    real function plus(a, b)
      real, intent(in) :: a, b
    end function
  end interface
  type(point) :: p
  p = 2
  call scale(p, 3)
  print *, p%x
end program
