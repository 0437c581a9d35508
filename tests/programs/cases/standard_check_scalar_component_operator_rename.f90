! Under -v95s: a scalar value for an array component of a structure
! constructor (in an initial value and in an expression) and a renamed
! defined operator in USE are flagged; the program runs as without it.
module scor_m
  type arr
    integer :: v(3)
    real :: r
  end type
  type(arr), parameter :: c = arr(4, 1.5)
  interface operator(.add.)
    module procedure addt
  end interface
contains
  function addt(a, b)
    type(arr), intent(in) :: a, b
    type(arr) :: addt
    addt = arr(a%v + b%v, a%r + b%r)
  end function
end module
program scor
  use scor_m, operator(.plus.) => operator(.add.)
  type(arr) :: t, u
  t = arr(5, 0.5)
  u = arr((/1, 2, 3/), 2.0)
  t = t .plus. c .plus. u
  print *, t%v, t%r
end program
