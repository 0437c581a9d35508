! COPYPRIVATE of a region's private copies of assumed-shape dummy arrays
! (of a strided actual, with a lower bound of 0, and assumed-length
! CHARACTER): the SINGLE's values reach every thread's copy, met again
! and again; the caller's arrays keep their values.
module omp_as_copyprivate_work
contains
  subroutine work(a, b, c, ok)
    real, intent(inout) :: a(:)
    integer, intent(inout) :: b(0:, :)
    character(len=*), intent(inout) :: c(:)
    logical, intent(out) :: ok
    integer :: k
    ok = .true.
!$omp parallel private(a, b) firstprivate(c) reduction(.and.:ok)
    do k = 1, 3
!$omp single
      a = real(k)
      a(size(a)) = 0.5
      b = -k
      b(0, 2) = 7
      c(2)(1:1) = achar(iachar('0') + k)
!$omp end single copyprivate(a, b, c)
      ok = ok .and. size(a) == 3 .and. sum(a) == 2 * k + 0.5
      ok = ok .and. lbound(b, 1) == 0 .and. b(0, 2) == 7 .and. sum(b) == 7 - 5 * k
      ok = ok .and. c(2)(1:1) == achar(iachar('0') + k) .and. c(1) == 'ab1'
!$omp barrier
    end do
!$omp end parallel
  end subroutine
end module
program omp_as_copyprivate
  use omp_as_copyprivate_work
  real :: x(9)
  integer :: y(3, 2)
  character(len=3) :: w(3)
  logical :: ok
  x = (/ (real(i), i = 1, 9) /)
  y = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 3, 2 /))
  w = (/ 'ab1', 'cd2', 'ef3' /)
  call work(x(1:9:3), y, w, ok)
  print '(L2)', ok
  print '(9F5.1)', x
  print '(6I3)', y
  print '(3(A, 1X))', w
end program
