program complex_dummy_io
  implicit none
  complex :: z, a(2)
  complex(8) :: w
  z = (1.5, -2.25)
  w = (3.0d0, 4.0d0)
  a = (/ (1.0, 2.0), (3.0, 4.0) /)
  call parts(twice(z))
  call partsd(twiced(w) + w)
  call parts(twice(twice(z)))
  call parts(a(2))
  call rd(z)
  print '(2f8.3)', z
  call inout(z, w)
  print '(2f8.3,1x,2f8.3)', z, w
contains
  subroutine parts(c)
    complex, intent(in) :: c
    print '(2f8.3)', real(c), aimag(c)
    print '(i3,2f8.3,i3)', 1, c, 2
  end subroutine
  subroutine partsd(c)
    complex(8), intent(in) :: c
    write (*, '(2f8.3)') c
  end subroutine
  subroutine rd(c)
    complex, intent(out) :: c
    character(len=20) :: s
    s = '  7.25  -8.5'
    read (s, '(2f6.2)') c
  end subroutine
  subroutine inout(c, d)
    complex :: c
    complex(8) :: d
    print '(2f8.3,1x,2f8.3)', c, d
    c = c + (1.0, 1.0)
    d = conjg(d)
  end subroutine
  complex function twice(c)
    complex, intent(in) :: c
    twice = c * 2
  end function
  complex(8) function twiced(c)
    complex(8), intent(in) :: c
    twiced = c * 2
  end function
end program
