! A module procedure passed as an actual argument from a function
! reference's argument list: to a module procedure's dummy procedure, to
! an external function, and within its own module.
module q5
  implicit none
contains
  real(8) function apply(f, x)
    real(8), external :: f
    real(8), intent(in) :: x
    apply = f(x)
  end function apply
  real(8) function cube(x)
    real(8), intent(in) :: x
    cube = x**3
  end function cube
  real(8) function twice_applied(x)
    real(8), intent(in) :: x
    twice_applied = apply(cube, apply(cube, x))
  end function twice_applied
end module q5
real(8) function runf(f)
  real(8), external :: f
  runf = f(3d0)
end function runf
program main
  use q5
  implicit none
  real(8), external :: runf
  print '(f10.3)', apply(cube, 2d0)
  print '(f10.3)', runf(cube)
  print '(f10.3)', twice_applied(1.5d0)
end program main
