! A defined binary operator right after a component reference (q%vel .dot. w,
! arr(2)%vel, o%b%vel, a subscripted array component): the operator keeps its
! interface, as after a name.
module m
  implicit none
  type v3
    real :: x, y
  end type
  type bd
    real :: m(3)
    type(v3) :: vel
  end type
  type outer
    type(bd) :: b
  end type
  interface operator(.dot.)
    module procedure dot
  end interface
  interface operator(.wsum.)
    module procedure wsum
  end interface
contains
  real function dot(a, b)
    type(v3), intent(in) :: a, b
    dot = a%x * b%x + a%y * b%y
  end function
  real function wsum(a, w)
    real, intent(in) :: a(:), w
    wsum = sum(a) * w
  end function
  real function twice(x)
    real, intent(in) :: x
    twice = 2 * x
  end function
end module
program p
  use m
  type(bd) :: q, arr(2)
  type(outer) :: o
  q = bd((/ 1., 2., 3. /), v3(1., 2.))
  o = outer(q)
  arr = q
  write (*, '(2f6.1)') twice(q%vel .dot. q%vel)
  write (*, '(2f6.1)') q%m(1:2) .wsum. 2.0
  write (*, '(2f6.1)') o%b%vel .dot. o%b%vel, o%b%m .wsum. 1.0
  write (*, '(2f6.1)') (arr(2)%vel .dot. arr(1)%vel) + 1.0
  if ((q%vel .dot. q%vel) > 4.0) write (*, '(a)') 'big'
  write (*, '(2f6.1)') arr(1)%m(2:3) .wsum. q%m(1)
end program
