! Private copies of assumed-shape dummy arrays of a derived type with
! ALLOCATABLE components, passed at a stride: PRIVATE (each copy's
! components its own, none allocated at the start), FIRSTPRIVATE (each
! copy's allocated components with storage of its own), LASTPRIVATE and
! COPYPRIVATE (copied as an assignment copies), on a PARALLEL, a PARALLEL
! DO, a DO met again and again, SINGLEs, and an orphaned SINGLE whose
! threads pass arrays of their own; what a copy holds at the construct's
! END is released; the caller's elements between the strided ones stay.
module omp_strided_owning_work
  type bag
    integer, allocatable :: v(:)
    integer :: n
  end type
contains
  subroutine work(d, total, ok)
    type(bag), intent(inout) :: d(:)
    integer, intent(out) :: total
    logical, intent(out) :: ok
    integer :: i, j, k, n
    n = size(d)
    ok = .true.
    total = 0
!$omp parallel firstprivate(d) reduction(.and.:ok)
    ok = ok .and. allocated(d(n)%v) .and. size(d(n)%v) == 8 .and. sum(d(n)%v) == 56
    d(1)%v = -1
    deallocate(d(2)%v)
    allocate(d(2)%v(7))
!$omp end parallel
    ok = ok .and. all(d(1)%v == 1) .and. size(d(2)%v) == 5
!$omp parallel private(d) reduction(.and.:ok)
    if (allocated(d(1)%v)) deallocate(d(1)%v)
    allocate(d(1)%v(2))
    d(1)%v = 5
    d(1)%n = 8
    ok = ok .and. sum(d(1)%v) == 10
!$omp end parallel
    ok = ok .and. d(1)%n == 0 .and. size(d(1)%v) == 2
!$omp parallel do firstprivate(d) lastprivate(d) reduction(.and.:ok)
    do i = 1, 6
      ok = ok .and. allocated(d(2)%v) .and. (size(d(2)%v) == 5 .or. d(2)%n == i - 1)
      deallocate(d(2)%v)
      allocate(d(2)%v(i))
      d(2)%v = 1
      d(2)%n = i
    end do
!$omp end parallel do
    total = total + size(d(2)%v) * 10 + d(2)%n
    do k = 1, 2
!$omp parallel reduction(.and.:ok)
!$omp do lastprivate(d)
      do i = 1, 4
        do j = 1, n
          if (allocated(d(j)%v)) deallocate(d(j)%v)
          allocate(d(j)%v(i + k + j))
          d(j)%v = k * j
          d(j)%n = i + j
        end do
      end do
!$omp end do
!$omp end parallel
    end do
    total = total + size(d(3)%v) * 100 + sum(d(1)%v) * 1000
!$omp parallel private(d) reduction(.and.:ok)
    do k = 1, 3
!$omp single
      if (allocated(d(1)%v)) deallocate(d(1)%v)
      allocate(d(1)%v(k))
      d(1)%v = k
      d(n)%n = k
!$omp end single copyprivate(d)
      ok = ok .and. allocated(d(1)%v) .and. sum(d(1)%v) == k * k .and. d(n)%n == k
      deallocate(d(1)%v)
!$omp barrier
    end do
!$omp end parallel
!$omp parallel reduction(.and.:ok)
!$omp single firstprivate(d)
    ok = ok .and. sum(d(2)%v) == 32 .and. size(d(3)%v) == 9
    d(2)%v = 0
    deallocate(d(3)%v)
!$omp end single
!$omp end parallel
  end subroutine
  subroutine share(e, k)
    type(bag), intent(inout) :: e(:)
    integer, intent(in) :: k
!$omp single
    if (allocated(e(2)%v)) deallocate(e(2)%v)
    allocate(e(2)%v(k + 1))
    e(2)%v = k
    e(1)%n = -k
!$omp end single copyprivate(e)
  end subroutine
end module
program omp_strided_owning_copies
  use omp_strided_owning_work
  type(bag) :: x(7), y(6)
  integer :: total, i, k
  logical :: ok, good
  do i = 1, 7
    allocate(x(i)%v(i + 1))
    x(i)%v = i
    x(i)%n = 0
  end do
  call work(x(1:7:3), total, ok)
  print '(L2, I8)', ok, total
  print '(7I3)', (size(x(i)%v), i = 1, 7)
  print '(7I3)', x%n
  print '(7I4)', (sum(x(i)%v), i = 1, 7)
  good = .true.
!$omp parallel private(y, k) reduction(.and.:good)
  do k = 1, 2
    do i = 1, 6
      y(i)%n = i
    end do
    call share(y(6:1:-2), k)
    good = good .and. y(4)%v(1) == k .and. size(y(4)%v) == k + 1 .and. y(6)%n == -k
    good = good .and. y(5)%n == 5 .and. .not. allocated(y(5)%v) .and. .not. allocated(y(2)%v)
  end do
  deallocate(y(4)%v)
!$omp end parallel
  print '(L2)', good
end program
