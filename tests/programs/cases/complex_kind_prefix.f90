! Functions whose COMPLEX kind stands in the FUNCTION prefix, referenced
! through an interface block and nested.
program complex_kind_prefix
  implicit none
  interface
    complex(8) function outer(c, k)
      complex(8), intent(in) :: c
      integer, intent(in) :: k
    end function
    complex(kind=4) function half(c)
      complex, intent(in) :: c
    end function
  end interface
  complex(8) :: z, w
  z = cmplx(1d0 / 3d0, 2d0, kind=8)
  print '(2f20.15)', outer(outer(z, 2), -1)
  w = outer(z, 3)
  print '(2f20.15)', w
  print '(2f8.3)', half(half((4.0, -8.0)))
end program

complex(8) function outer(c, k)
  complex(8), intent(in) :: c
  integer, intent(in) :: k
  outer = c * k
end function

complex(kind=4) function half(c)
  complex, intent(in) :: c
  half = c / 2
end function
