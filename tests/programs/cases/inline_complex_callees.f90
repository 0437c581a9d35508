! Internal callees with COMPLEX dummies and locals, expanded inline (-x+):
! a dummy bound to a variable is substituted, a constant actual gets a
! local copy that is never given back, and a complex local of the callee
! is shared by its copies.
program inline_complex_callees
  implicit none
  complex :: z, w
  complex(8) :: d
  real :: r
  integer :: i
  z = (1.0, 2.0)
  do i = 1, 3
    call crot(z)
  end do
  print '(a, 2f8.3)', 'rot:', z
  w = (0.0, 0.0)
  call cacc(w, (1.5, 2.5))
  call cacc(w, z)
  print '(a, 2f8.3)', 'acc:', w
  call parts(w)
  print '(a, 2f8.3)', 'parts:', w
  d = (1d0, 1d0)
  do i = 1, 2
    call dsq(d)
  end do
  print '(a, 2f12.4)', 'dsq:', d
  r = 1.5
  do i = 1, 2
    call cloc(r)
  end do
  print '(a, f8.3)', 'local:', r
contains
  subroutine crot(v)
    complex :: v
    v = v * (0.0, 1.0)
  end subroutine crot
  subroutine cacc(a, b)
    complex :: a, b
    a = a + b * conjg(b)
  end subroutine cacc
  subroutine parts(a)
    complex :: a
    a = cmplx(aimag(a), real(a) + 1.0)
  end subroutine parts
  subroutine dsq(x)
    complex(8) :: x
    x = x * x + (0.5d0, -0.25d0)
  end subroutine dsq
  subroutine cloc(x)
    real :: x
    complex :: t
    t = cmplx(x, 2.0 * x)
    x = real(t * t) + aimag(t)
  end subroutine cloc
end program inline_complex_callees
