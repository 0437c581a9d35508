! Internal COMPLEX functions expanded inline (-x+): the result is written
! straight into the caller's result area, whether the call stands in an
! expression, is stored into an array element, is nested, or names its
! result with RESULT; the result may be read back inside the callee.
program inline_complex_results
  implicit none
  complex :: z, w, c(4)
  complex(8) :: d
  integer :: i
  z = (1.0, 2.0)
  do i = 1, 3
    w = twice(z) + (0.5, 0.0)
  end do
  print '(a, 2f9.3)', 'expr:', w
  do i = 1, 4
    c(i) = cmplx(real(i), -real(i))
  end do
  do i = 1, 4
    c(i) = rot(c(i), i)
  end do
  print '(a, 8f7.2)', 'elem:', c
  w = twice(twice(z)) - twice(w)
  print '(a, 2f9.3)', 'nest:', w
  z = sq(z)
  print '(a, 2f9.3)', 'self:', z
  d = (0.5d0, 0.25d0)
  do i = 1, 3
    d = dpoly(d)
  end do
  print '(a, 2f14.8)', 'dbl:', d
  print '(a, 2f9.3)', 'pick:', pick(c, 2) + pick(c, 3)
  print '(a, 4f9.3)', 'early:', early(-1.0), early(2.0)
contains
  complex function twice(a)
    complex :: a
    twice = a * 2.0
  end function twice
  function rot(a, k) result(r)
    complex :: a, r
    integer :: k
    r = a
    if (mod(k, 2) == 0) r = r * (0.0, 1.0)
    r = r + conjg(r)
  end function rot
  complex function sq(a)
    complex :: a
    sq = a
    sq = sq * a
  end function sq
  complex(8) function dpoly(x)
    complex(8) :: x
    dpoly = x * x - (0.25d0, 0.125d0) * x + (1d0, 0d0)
  end function dpoly
  complex function pick(v, j)
    complex :: v(:)
    integer :: j
    pick = v(j) * real(j)
  end function pick
  complex function early(x)
    real :: x
    early = (0.0, 0.0)
    if (x < 0.0) return
    early = cmplx(x, sqrt(x))
  end function early
end program inline_complex_results
