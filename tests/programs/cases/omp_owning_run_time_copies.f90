! Private copies of arrays of run-time size of a derived type with
! ALLOCATABLE components: an automatic array and an adjustable dummy
! array in PRIVATE (each copy's components its own),
! FIRSTPRIVATE (each copy's allocated components with storage of its
! own), LASTPRIVATE and COPYPRIVATE (copied as an assignment copies),
! on a PARALLEL, a PARALLEL DO, a DO met again and again and a SINGLE.
module omp_owning_run_time_types
  type bag
    integer, allocatable :: v(:)
    integer :: n
  end type
contains
  subroutine work(n, d, total, ok)
    integer, intent(in) :: n
    type(bag), intent(inout) :: d(n)
    integer, intent(out) :: total
    logical, intent(out) :: ok
    type(bag) :: a(n)
    integer :: i, k
    do i = 1, n
      allocate(a(i)%v(i))
      a(i)%v = i
      a(i)%n = i
    end do
    ok = .true.
    total = 0
!$omp parallel private(d) firstprivate(a) reduction(.and.:ok) reduction(+:total)
    ok = ok .and. allocated(a(n)%v) .and. size(a(n)%v) == n .and. sum(a(n)%v) == n * n
    a(1)%v = -1
    deallocate(a(2)%v)
    if (allocated(d(1)%v)) deallocate(d(1)%v)
    allocate(d(1)%v(2))
    d(1)%v = 5
    ok = ok .and. sum(d(1)%v) == 10
!$omp end parallel
    ok = ok .and. all(a(1)%v == 1) .and. allocated(a(2)%v)
!$omp parallel do firstprivate(a, d) lastprivate(a, d) reduction(.and.:ok)
    do i = 1, 6
      ok = ok .and. allocated(d(2)%v) .and. (sum(d(2)%v) == 7 .or. (d(2)%n == i - 1 .and. size(d(2)%v) == i - 1))
      a(1)%v = i
      deallocate(d(2)%v)
      allocate(d(2)%v(i))
      d(2)%v = 1
      d(2)%n = i
    end do
!$omp end parallel do
    total = total + a(1)%v(1) * 100 + size(d(2)%v) * 10 + d(2)%n
    do k = 1, 2
!$omp parallel reduction(.and.:ok)
!$omp do firstprivate(a) lastprivate(a)
      do i = 1, 4
        ok = ok .and. allocated(a(3)%v) .and. size(a(3)%v) >= 3
        deallocate(a(3)%v)
        allocate(a(3)%v(i + k + 1))
        a(3)%v = k
      end do
!$omp end do
!$omp end parallel
    end do
    total = total + size(a(3)%v) * 1000 + sum(a(3)%v) * 10000
!$omp parallel private(a) reduction(.and.:ok)
!$omp single
    if (allocated(a(1)%v)) deallocate(a(1)%v)
    if (allocated(a(n)%v)) deallocate(a(n)%v)
    allocate(a(1)%v(3))
    a(1)%v = (/ 4, 5, 6 /)
    allocate(a(n)%v(1))
    a(n)%v = 9
!$omp end single copyprivate(a)
    ok = ok .and. allocated(a(1)%v) .and. sum(a(1)%v) == 15 .and. a(n)%v(1) == 9
    deallocate(a(1)%v, a(n)%v)
!$omp end parallel
    print '(L2, I8, 3I3)', ok, total, size(a(1)%v), size(a(2)%v), a(n)%v(1)
  end subroutine
end module
program omp_owning_run_time
  use omp_owning_run_time_types
  type(bag) :: x(3)
  integer :: total, i
  logical :: ok
  do i = 1, 3
    allocate(x(i)%v(i + 1))
    x(i)%v = i
    x(i)%n = 0
  end do
  x(2)%v = (/ 3, 4, 0 /)
  call work(3, x, total, ok)
  print '(L2, I8, 3I3)', ok, total, size(x(2)%v), sum(x(2)%v), x(2)%n
end program
