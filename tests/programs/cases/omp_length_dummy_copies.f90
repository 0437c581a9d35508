! Private copies of dummy arrays whose CHARACTER length is an expression
! (`character(len=n) :: w(n)`, `character(len=n+1) :: u(2, n)`): PRIVATE
! and FIRSTPRIVATE on a region, FIRSTPRIVATE and LASTPRIVATE on a PARALLEL
! DO and on a DO inside a region, and a SINGLE's COPYPRIVATE of a region's
! copy; the caller's arrays change only by LASTPRIVATE.
module omp_length_dummy_copies_work
contains
  subroutine work(w, u, n, out, ok)
    integer, intent(in) :: n
    character(len=n), intent(inout) :: w(n)
    character(len=n+1), intent(inout) :: u(2, n)
    character(len=*), intent(out) :: out
    logical, intent(out) :: ok
    integer :: i
    ok = .true.
!$omp parallel private(w) firstprivate(u) reduction(.and.:ok)
    w = repeat('z', n)
    ok = ok .and. len(w) == n .and. len(u) == n + 1 .and. u(2, n) == 'wxyz' .and. all(w == 'zzz')
    u = '----'
!$omp single
    w(1) = 'one'
!$omp end single copyprivate(w)
    ok = ok .and. w(1) == 'one' .and. w(2) == 'zzz'
!$omp end parallel
!$omp parallel do firstprivate(w) lastprivate(w)
    do i = 1, 4
      w(1)(1:1) = achar(iachar('0') + i)
    end do
!$omp end parallel do
!$omp parallel
!$omp do lastprivate(u)
    do i = 1, 5
      u = repeat(achar(iachar('a') + i), n + 1)
    end do
!$omp end do
!$omp end parallel
    out = w(1) // w(n) // u(1, 1)
  end subroutine
end module
program omp_length_dummy_copies
  use omp_length_dummy_copies_work
  character(len=3) :: v(3)
  character(len=4) :: x(2, 3)
  character(len=10) :: r
  logical :: ok
  v = (/ 'abc', 'def', 'ghi' /)
  x = 'pqrs'
  x(2, 3) = 'wxyz'
  call work(v, x, 3, r, ok)
  print '(L2, 1X, A, 3(1X, A))', ok, r, v
  print '(6(A, 1X))', x
end program
