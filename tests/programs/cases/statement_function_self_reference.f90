! A statement function whose expression references itself is refused at
! its definition, whether or not it is referenced; so is passing a
! statement function as an actual argument.
program self_referring_sf
  implicit none
  real :: x, f, g, h
  f(x) = f(x) + 1.0
  g(x) = 2.0 * g(x - 1.0) + x
  h(x) = x * 2.0
  print *, g(1.0), h(2.0)
  call show(h)
  print *, twice(h, 1.0)
contains
  subroutine show(y)
    real :: y
    print *, y
  end subroutine
  real function twice(y, z)
    real :: y, z
    twice = 2.0 * y * z
  end function
end program
