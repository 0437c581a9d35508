! MAX, MIN, CMPLX, DCMPLX, ISHFTC, INDEX, SCAN and VERIFY given a possibly
! absent OPTIONAL array (explicit-shape and assumed-shape) as MAX/MIN's
! third or later argument, CMPLX's Y, ISHFTC's SIZE or the BACK of the
! searches: when it is absent it acts as if it were not written, and none
! of its elements is read. gfortran reads the absent array and crashes, so
! the lines of the calls without it follow the language's rules:
! MAX(a, 1.5), MIN(k, 6), CMPLX(a) (imaginary parts 0), ISHFTC(k, 1) (a
! shift within all 32 bits), INDEX/SCAN/VERIFY with BACK false.
program optional_absent_arrays
  implicit none
  real :: v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  real :: c(4) = (/ 0.0, 5.0, 1.0, 9.0 /)
  integer :: iv(4) = (/ 5, 6, -7, 9 /)
  integer :: n(4) = (/ 32, 3, 8, 4 /), lo(4) = (/ 2, 9, -9, 4 /)
  integer(8) :: big(4) = (/ 7_8, -3_8, 10000000000_8, 1_8 /)
  logical :: bk(2) = (/ .true., .false. /)
  character(5) :: s(2) = (/ 'abcab', 'xbxbz' /)
  call show(v, iv, s)
  call show(v, iv, s, c, n, lo, big, bk)
  call contexts(v)
  call contexts(v, c)
contains
  subroutine show(a, k, s, lim, m, low, jb, back)
    real :: a(4)
    integer :: k(:)
    character(*) :: s(:)
    real, optional :: lim(4)
    integer, optional :: m(:), low(4)
    integer(8), optional :: jb(:)
    logical, optional :: back(2)
    real :: w(4)
    complex :: z(4)
    w = max(a, 1.5, lim)
    print '(4F6.2)', w
    print '(4F6.2)', 2.0 * min(a(4:1:-1), 3.5, lim) + 1.0
    print '(4I4)', min(k, 6, low), max(k - 6, -1, 0, low)
    print '(4I12)', max(int(k, 8), 6_8, jb)
    z = cmplx(a, lim)
    print '(8F6.2)', z
    print '(4F6.2)', real(dcmplx(a, lim)), aimag(dcmplx(a, lim))
    print '(4I12)', ishftc(k, 1, m)
    print '(6I3)', index(s, 'b', back), scan(s, 'bz', back), verify(s, 'ab', back)
  end subroutine

  ! In WHERE, nested, after other operands of the statement, inside other
  ! elemental references, reduced, as an actual argument.
  subroutine contexts(a, lim)
    real :: a(:)
    real, optional :: lim(:)
    real :: w(4)
    w = 0.0
    where (a > 1.5) w = max(a, 1.5, lim)
    print '(4F6.2)', w
    w = max(min(a, 3.0, lim), 1.5, lim) + a
    print '(4F6.2)', w
    w = a + min(a, 2.5, lim) * max(a, 3.5, lim)
    print '(4F6.2)', w
    w = sqrt(a) + real(cmplx(a, lim)) * aimag(cmplx(a, lim))
    print '(4F6.2)', w
    print '(4F6.2)', abs(max(-a, -2.5, lim)), merge(max(a, 1.5, lim), a, a > 2.0)
    print '(F6.2)', sum(max(a, 1.5, lim))
    call twice(max(a(4:1:-1), 0.5, 2.5, lim) * 2.0)
  end subroutine
  subroutine twice(x)
    real :: x(:)
    print '(4F6.2)', x
  end subroutine
end program
