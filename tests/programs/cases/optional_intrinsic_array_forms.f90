! MAX, MIN, CMPLX, DCMPLX and ISHFTC of array arguments given a possibly
! absent OPTIONAL scalar, and of scalars and arrays given an OPTIONAL
! POINTER scalar (also the BACK of INDEX and SCAN): an absent argument
! acts as if it were not written.
! gfortran reads the absent argument and crashes, so the lines of the
! calls without it follow the language's rules: MAX(a, 1.5), MIN(k, 6),
! CMPLX(a) (imaginary parts 0), ISHFTC(k, 3) (a shift within all 32 bits).
program optional_intrinsic_array_forms
  implicit none
  real :: v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  integer :: iv(4) = (/ 5, 6, 7, 9 /)
  real, pointer :: p
  integer, pointer :: q
  real, target :: t
  integer, target :: u
  logical, pointer :: b
  logical, target :: r
  character(5) :: c(2) = (/ 'abcab', 'xbxbz' /)
  call show(v, iv)
  call show(v, iv, 2.5, 4, 3_8)
  t = 3.5
  u = 4
  p => t
  q => u
  call pointers(v, iv)
  call pointers(v, iv, p, q)
  r = .true.
  b => r
  call searches('abcab', c)
  call searches('abcab', c, b)
  call contexts(v)
  call contexts(v, 2.5)
contains
  ! In WHERE, nested, reduced, as an actual argument, in FORALL.
  subroutine contexts(a, lim)
    real :: a(4)
    real, optional :: lim
    real :: w(4)
    integer :: i
    w = 0.0
    where (a > 1.5) w = max(a, 1.5, lim)
    print '(4F6.2)', w
    w = max(min(a, 3.0, lim), 1.5, lim)
    print '(4F6.2)', w
    print '(F6.2)', sum(max(a, 1.5, lim))
    call twice(max(a, 1.5, lim) * 2.0)
    forall (i = 1:4) w(i) = max(a(i), 1.5, lim)
    print '(4F6.2)', w
  end subroutine
  subroutine twice(x)
    real :: x(:)
    print '(4F6.2)', x
  end subroutine

  subroutine searches(s, c, back)
    character(*) :: s, c(:)
    logical, optional, pointer :: back
    print '(4I3)', index(s, 'b', back), index(c, 'b', back), scan(s, 'c', back)
  end subroutine

  subroutine pointers(a, k, y, n)
    real :: a(4)
    integer :: k(4)
    real, optional, pointer :: y
    integer, optional, pointer :: n
    real :: w(4), x
    x = 2.0
    w = 1.0 + max(a, 2.5, y)
    print '(L2,4F6.2)', present(y), w
    print '(3F6.2)', 2.0 * x + min(x, 5.0, y), cmplx(x, y)
    print '(4I4,I12)', ishftc(k, 1, n), ishftc(k(4), -1, n)
  end subroutine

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
