! A host's OPTIONAL POINTER and ALLOCATABLE array dummies given, from an
! internal procedure, as possibly absent arguments of intrinsics: MAX/MIN's
! third, ISHFTC's SIZE, INDEX's BACK, and the MASK and VECTOR of the
! run-time array functions. An absent one acts as if it were not written
! (gfortran crashes on these absent arguments: the lines of the calls
! without them are those of the calls with the argument left out).
module host_optional_storage
  implicit none
contains
  subroutine outer(a, p, q, s, b)
    real :: a(4)
    real, optional, pointer :: p(:)
    logical, optional, allocatable :: q(:)
    integer, optional, pointer :: s(:)
    logical, optional, allocatable :: b(:)
    call inner()
    call reduce()
  contains
    subroutine inner()
      integer :: ia(4) = (/ 5, 6, 7, 8 /)
      character(len=5) :: st(2) = (/ 'abcab', 'xbxbx' /)
      real :: w(4)
      w = max(a, merge(2.5, 1.5, present(p)), p)
      print '(L2,4F6.2)', present(p), w
      w = min(a, 2.5, p)
      print '(L2,4F6.2)', present(p), w
      print '(4I6)', ishftc(ia, 1, s)
      print '(2I4)', index(st, 'b', b)
    end subroutine
    subroutine reduce()
      integer :: loc(1)
      print '(L2,3F6.1)', present(q), sum(a, mask=q), maxval(a, mask=q), product(a, mask=q)
      loc = maxloc(a, mask=q)
      print '(I3,F6.1)', loc, minval(a, mask=q)
      print '(4F6.1)', pack(a, a > 1.5, p)
    end subroutine
  end subroutine
end module

program host_optional_storage_arguments
  use host_optional_storage
  implicit none
  real, target :: v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  real, target :: u(4) = (/ 2.5, 0.5, 5.0, 1.0 /)
  integer, target :: n(4) = (/ 3, 4, 5, 6 /)
  real, pointer :: pv(:)
  integer, pointer :: pn(:)
  logical, allocatable :: am(:), bk(:)
  pv => u
  pn => n
  allocate(am(4), bk(2))
  am = (/ .false., .true., .true., .false. /)
  bk = (/ .true., .false. /)
  call outer(v)
  call outer(v, pv, am, pn, bk)
end program
