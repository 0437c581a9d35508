! Inside WORKSHARE a user function that is not ELEMENTAL is run by one
! thread (2819); ELEMENTAL ones, intrinsics and such functions outside
! the construct get no message.
module ws_ops
  implicit none
  type vec
    real :: x
  end type
  interface operator(.plus.)
    module procedure plus
  end interface
  interface operator(.times.)
    module procedure times
  end interface
contains
  pure function total(a) result(t)
    real, intent(in) :: a(:)
    real :: t
    t = sum(a)
  end function
  elemental function half(x) result(h)
    real, intent(in) :: x
    real :: h
    h = x / 2
  end function
  function plus(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c%x = a%x + b%x
  end function
  elemental function times(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c%x = a%x * b%x
  end function
end module

program omp_ws_not_elemental
  use ws_ops
  implicit none
  real :: a(4), b(4), t
  type(vec) :: u, v, w(2)
  a = (/ 1.0, 2.0, 3.0, 4.0 /)
  u = vec(2.0)
  v = vec(3.0)
!$omp parallel workshare
  b = twice(a)
  t = total(a) + sum(a)
  a = half(a)
  u = u .plus. v
  w = u .times. v
!$omp end parallel workshare
  b = b + twice(a)
  print *, b, t, a
  print *, u%x, w%x
contains
  function twice(x) result(y)
    real, intent(in) :: x(:)
    real :: y(size(x))
    y = 2 * x
  end function
end program
