! Private copies of assumed-shape dummy arrays: PRIVATE (of a strided
! actual too: the copy's elements lie at the original's strides) and
! FIRSTPRIVATE on a region, FIRSTPRIVATE and LASTPRIVATE on a PARALLEL DO
! and on a DO inside a region met again and again, of REAL, INTEGER with
! a lower bound of 0 and assumed-length CHARACTER arrays; the caller's
! arrays change only by LASTPRIVATE.
module omp_assumed_shape_copies_work
contains
  subroutine work(a, b, c, total, ok)
    real, intent(inout) :: a(:)
    integer, intent(inout) :: b(0:, :)
    character(len=*), intent(inout) :: c(:)
    integer, intent(out) :: total
    logical, intent(out) :: ok
    integer :: i, k
    total = 0
    ok = .true.
!$omp parallel private(a) firstprivate(b) reduction(+:total) reduction(.and.:ok)
    a = 2.0
    ok = ok .and. size(a) == 5 .and. all(a == 2.0) .and. lbound(b, 1) == 0 .and. size(b, 2) == 2
    ok = ok .and. b(0, 1) == 1 .and. b(2, 2) == 6
    b = -1
    total = total + int(sum(a)) * 0
!$omp end parallel
!$omp parallel do firstprivate(c) lastprivate(a, c) reduction(+:total)
    do i = 1, 6
      a = real(i)
      c(1)(1:1) = achar(iachar('0') + i)
      total = total + int(sum(a)) + len(c(2))
    end do
!$omp end parallel do
    do k = 1, 2
!$omp parallel reduction(+:total) reduction(.and.:ok)
!$omp do firstprivate(b) lastprivate(b)
    do i = 1, 4
      ok = ok .and. (b(1, 1) == 2 + 12 * (k - 1) .or. b(1, 1) > 10 * k)
      b(1, 1) = 10 * k + i
      b(0, 2) = i
      total = total + sum(b) * 0 + i
    end do
!$omp end do
!$omp end parallel
    end do
  end subroutine
  subroutine strided(a, ok)
    integer, intent(inout) :: a(:)
    logical, intent(out) :: ok
    integer :: i
    ok = .true.
!$omp parallel do private(a) reduction(.and.:ok)
    do i = 1, 8
      a = i
      ok = ok .and. size(a) == 3 .and. sum(a) == 3 * i
    end do
!$omp end parallel do
  end subroutine
end module
program omp_assumed_shape_copies
  use omp_assumed_shape_copies_work
  real :: x(5)
  integer :: y(3, 2), z(9), total
  character(len=3) :: w(3)
  logical :: ok
  x = 9.0
  y = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 3, 2 /))
  w = (/ 'ab1', 'cd2', 'ef3' /)
  call work(x, y, w, total, ok)
  print '(L2, I5)', ok, total
  print '(5F5.1)', x
  print '(6I3)', y
  print '(3(A, 1X))', w
  z = (/ (i, i = 1, 9) /)
  call strided(z(2:9:3), ok)
  print '(L2, 9I3)', ok, z
end program
