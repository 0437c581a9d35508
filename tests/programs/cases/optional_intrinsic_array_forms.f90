! MAX, MIN, CMPLX, DCMPLX and ISHFTC of array arguments given a possibly
! absent OPTIONAL scalar: an absent argument acts as if it were not
! written. gfortran reads the absent argument and crashes, so the lines of
! the calls without it follow the language's rules: MAX(a, 1.5),
! MIN(k, 6), CMPLX(a) (imaginary parts 0), ISHFTC(k, 3) (a shift within
! all 32 bits).
program optional_intrinsic_array_forms
  implicit none
  real :: v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  integer :: iv(4) = (/ 5, 6, 7, 9 /)
  call show(v, iv)
  call show(v, iv, 2.5, 4, 3_8)
contains
  subroutine show(a, k, lim, n, big)
    real :: a(:)
    integer :: k(4)
    real, optional :: lim
    integer, optional :: n
    integer(8), optional :: big
    real :: w(4)
    integer :: j(4)
    complex :: z(4)
    w = max(a, 1.5, lim)
    print '(L2,4F6.2)', present(lim), w
    w = 2.0 * min(a(4:1:-1), 3.5, lim) + 1.0
    print '(4F6.2)', w
    j = min(k, 6, n)
    print '(4I4)', j, max(k - 6, -1, n)
    print '(4I4)', int(max(int(k, 8), 6_8, big))
    z = cmplx(a, lim)
    print '(8F6.2)', z
    print '(4F6.2)', real(dcmplx(a(2:3), lim)), aimag(dcmplx(a(2:3), lim))
    print '(4I6)', ishftc(k, 3, n)
    j = ishftc(k(4:1:-1), -1, n) + 1
    print '(4I12)', j
  end subroutine
end program
