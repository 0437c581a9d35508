! Under -Hu the private copies of dummy arrays in OpenMP regions are set up
! by their constructs, not filled as automatic arrays at the region's entry.
! Private copies of dummy arrays of run-time size: an adjustable array in
! a region's PRIVATE and FIRSTPRIVATE clauses and a DO's PRIVATE and
! LASTPRIVATE clauses, and an assumed-length CHARACTER array in a PARALLEL
! DO's FIRSTPRIVATE and LASTPRIVATE clauses; each copy has storage of its
! own of the dummy's size, and the caller's arrays change only by
! LASTPRIVATE; a SINGLE's COPYPRIVATE of a region's adjustable copy.
module omp_dummy_array_copies_work
contains
  subroutine adj(a, b, n, m, total, ok)
    integer, intent(in) :: n, m
    real, intent(inout) :: a(n, m)
    integer, intent(inout) :: b(0:n)
    integer, intent(out) :: total
    logical, intent(out) :: ok
    integer :: i
    total = 0
    ok = .true.
!$omp parallel private(a) firstprivate(b) reduction(+:total) reduction(.and.:ok)
    a = 1.0
    ok = ok .and. all(b == 3) .and. size(a) == n * m
    b = -1
!$omp end parallel
!$omp parallel reduction(+:total)
!$omp do private(a) lastprivate(b)
    do i = 1, 6
      a = real(i)
      b = i
      total = total + int(sum(a))
    end do
!$omp end do
!$omp end parallel
    ok = ok .and. all(a == 9.0)
    print '(L2, I6, 4I3)', ok, total, b
  end subroutine
  subroutine names(w, k, out)
    character(len=*), intent(inout) :: w(k)
    integer, intent(in) :: k
    character(len=*), intent(out) :: out
    integer :: i
!$omp parallel do firstprivate(w) lastprivate(w)
    do i = 1, 4
      w(1)(1:1) = achar(iachar('0') + i)
    end do
!$omp end parallel do
    out = w(1) // w(k)
  end subroutine
  subroutine broadcast(a, n, ok)
    integer, intent(in) :: n
    real, intent(inout) :: a(n)
    logical, intent(out) :: ok
    ok = .true.
!$omp parallel private(a) reduction(.and.:ok)
!$omp single
    a = 4.0
!$omp end single copyprivate(a)
    ok = ok .and. all(a == 4.0)
!$omp end parallel
    ok = ok .and. all(a == 1.0)
  end subroutine
end module
program checks_hu_omp_dummy_copies
  use omp_dummy_array_copies_work
  real :: x(3, 2)
  integer :: y(0:3), total
  logical :: ok
  character(len=4) :: v(3)
  character(len=8) :: r
  v = (/ 'abcd', 'efgh', 'ijkl' /)
  x = 9.0
  y = 3
  call adj(x, y, 3, 2, total, ok)
  print '(4I3)', y
  call names(v, 3, r)
  print '(A, 1X, 3A5)', r, v
  x = 1.0
  call broadcast(x, 5, ok)
  print '(L2)', ok
end program
