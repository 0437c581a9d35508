! OPTIONAL POINTER and ALLOCATABLE arrays passed on as possibly absent
! arguments of intrinsics: MAX/MIN's third, ISHFTC's SIZE, INDEX's BACK
! (elementwise), and the MASK, VECTOR and BOUNDARY of the run-time array
! functions. An absent one acts as if it were not written. gfortran crashes
! on these absent arguments, so the expected lines are those of the calls
! with the argument left out (the lines of `r` come from gfortran with
! plain OPTIONAL dummies in place of the POINTER and ALLOCATABLE ones,
! except PACK without VECTOR, which it prints empty: here 2.0 3.0 4.0).
program optional_storage_arguments
  implicit none
  real, target :: v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  logical, target :: m(4) = (/ .true., .false., .true., .true. /)
  integer, target :: n(4) = (/ 3, 4, 5, 6 /)
  real, pointer :: pv(:)
  logical, pointer :: pm(:)
  integer, pointer :: pn(:)
  real, allocatable :: av(:)
  logical, allocatable :: am(:), bk(:)
  pv => v
  pm => m
  pn => n
  allocate(av(4), am(4), bk(2))
  av = (/ 2.5, 0.5, 5.0, 1.0 /)
  am = (/ .false., .true., .true., .false. /)
  bk = (/ .true., .false. /)
  call elementwise(v)
  call elementwise(v, pv, av, pn, bk)
  call reductions(v)
  call reductions(v, pm, am, pv)
  call r(v)
  call r(v, m)
contains
  subroutine elementwise(a, p, q, s, b)
    real :: a(4)
    real, optional, pointer :: p(:)
    real, optional, allocatable :: q(:)
    integer, optional, pointer :: s(:)
    logical, optional, allocatable :: b(:)
    integer :: ia(4) = (/ 5, 6, 7, 8 /)
    character(len=5) :: st(2) = (/ 'abcab', 'xbxbx' /)
    real :: w(4)
    ! PRESENT inside the reference reads the argument's own presence.
    w = max(a, merge(2.5, 1.5, present(p)), p)
    print '(L2,4F6.2)', present(p), w
    w = min(a, 2.5, q)
    print '(L2,4F6.2)', present(q), w
    print '(4I6)', ishftc(ia, 1, s)
    print '(2I4)', index(st, 'b', b)
  end subroutine
  subroutine reductions(a, mk, ak, vec)
    real :: a(4)
    logical, optional, pointer :: mk(:)
    logical, optional, allocatable :: ak(:)
    real, optional, pointer :: vec(:)
    integer :: loc(1)
    print '(L2,3F6.1)', present(mk), sum(a, mask=mk), maxval(a, mask=mk), product(a, mask=ak)
    loc = maxloc(a, mask=ak)
    print '(I3,2F6.1)', loc, minval(a, mask=ak), sum(a, dim=1, mask=mk)
    print '(4F6.1)', pack(a, a > 1.5, vec)
    print '(4F6.1,I3)', eoshift(a, 1, boundary=9.0), count(a > 1.0)
  end subroutine
  subroutine r(a, mk)
    real :: a(4)
    logical, optional, target :: mk(:)
    logical, pointer :: q(:)
    if (present(mk)) then
      q => mk
      call reductions(a, q)
    else
      call reductions(a)
    end if
  end subroutine
end program
