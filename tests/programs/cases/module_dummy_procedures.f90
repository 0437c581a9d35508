! Module procedures with dummy procedures, called through USE: a function
! with an interface body, a typed EXTERNAL function and a subroutine.
module quad
  implicit none
contains
  real(8) function simpson(f, a, b, n)
    interface
      real(8) function f(x)
        real(8), intent(in) :: x
      end function f
    end interface
    real(8), intent(in) :: a, b
    integer, intent(in) :: n
    integer :: i
    real(8) :: h
    h = (b - a) / n
    simpson = f(a) + f(b)
    do i = 1, n - 1
      simpson = simpson + merge(4d0, 2d0, mod(i, 2) == 1) * f(a + i*h)
    end do
    simpson = simpson * h / 3
  end function simpson
  real function apply(g, x)
    real, external :: g
    real, intent(in) :: x
    apply = g(x) + 1.0
  end function apply
  subroutine each(s, n)
    external s
    integer, intent(in) :: n
    integer :: i
    do i = 1, n
      call s(i)
    end do
  end subroutine each
  real(8) function cube(x)
    real(8), intent(in) :: x
    cube = x**3
  end function cube
end module quad
real(8) function sq(x)
  real(8), intent(in) :: x
  sq = x*x
end function sq
real function half(x)
  real, intent(in) :: x
  half = x / 2
end function half
subroutine show(i)
  integer, intent(in) :: i
  print '(a,i0)', 'item ', i
end subroutine show
program main
  use quad
  implicit none
  real(8), external :: sq
  real, external :: half
  external show
  print '(f10.6)', simpson(sq, 0d0, 1d0, 10)
  print '(f8.3)', apply(half, 3.0)
  call each(show, 3)
end program main
