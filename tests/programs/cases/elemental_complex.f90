! Elemental user procedures of COMPLEX arguments and results with array
! actuals: results in expressions, output lists and SUM, an INTENT(INOUT)
! COMPLEX element given back, COMPLEX(8).
program elemental_complex
  implicit none
  complex :: z(3), y(3)
  complex(8) :: zd(2)
  real :: r(3)
  z = (/ (1., 2.), (3., -4.), (0., 1.) /)
  y = cj(z)
  print '(6f7.2)', y
  print '(6f7.2)', cj(z) * (0., 1.)
  r = mag2(z)
  print '(3f7.2)', r
  print '(3f7.2)', mag2(z + (1., 1.))
  y = rot(z, (0., 1.))
  print '(6f7.2)', y
  print '(2f7.2)', sum(cj(z))
  call flip(z)
  print '(6f7.2)', z
  zd = (/ (1d0, 1d0), (2d0, -2d0) /)
  zd = cjd(zd)
  print '(4f7.2)', zd
contains
  elemental complex function cj(x)
    complex, intent(in) :: x
    cj = conjg(x)
  end function
  elemental complex(8) function cjd(x)
    complex(8), intent(in) :: x
    cjd = conjg(x)
  end function
  elemental real function mag2(x)
    complex, intent(in) :: x
    mag2 = real(x)**2 + aimag(x)**2
  end function
  elemental complex function rot(x, w)
    complex, intent(in) :: x, w
    rot = x * w
  end function
  elemental subroutine flip(x)
    complex, intent(inout) :: x
    x = cmplx(aimag(x), real(x))
  end subroutine
end program
