! Module functions whose CHARACTER result length is a bound form that calls
! intrinsics: SUM of a dummy array, COUNT of a comparison with MOD, MAXVAL of
! NINT of ABS, LBOUND and UBOUND along a dimension that is a dummy, COUNT of
! CHARACTER elements; the USE in the main program takes them.
module wide
  implicit none
contains
  function a(v) result(s)
    integer, intent(in) :: v(:)
    character(len=sum(v)) :: s
    s = repeat('a', len(s))
  end function
  function b(v, n) result(s)
    integer, intent(in) :: v(:), n
    character(len=count(v > n) + mod(n, 3)) :: s
    s = repeat('b', len(s))
  end function
  function c(x) result(s)
    real, intent(in) :: x(:)
    character(len=maxval(nint(abs(x)))) :: s
    s = repeat('c', len(s))
  end function
  function d(m, k) result(s)
    real, intent(in) :: m(2:, :)
    integer, intent(in) :: k
    character(len=lbound(m, k) + ubound(m, 3 - k)) :: s
    s = repeat('d', len(s))
  end function
  function e(w) result(s)
    character(len=*), intent(in) :: w(:)
    character(len=count(w /= ' ')) :: s
    s = repeat('e', len(s))
  end function
end module
program bound_form_lengths
  use wide
  integer :: v(4) = (/ 1, 5, 2, 7 /)
  real :: m(3, 4)
  character(len=3) :: w(4) = (/ 'ab ', '   ', 'c  ', '   ' /)
  m = 0
  write (*, '(a, i4)') a(v), len(a(v))
  write (*, '(a, i4)') b(v, 4), len(b(v, 4))
  write (*, '(a, i4)') c((/ -3.6, 2.2 /)), len(c((/ -3.6, 2.2 /)))
  write (*, '(a, i4)') d(m, 1), len(d(m, 1))
  write (*, '(a, i4)') d(m, 2), len(d(m, 2))
  write (*, '(a, i4)') e(w), len(e(w))
end program
