! PRIVATE copies whose storage is made at run time: an ALLOCATABLE array
! (each thread's copy starts unallocated, is allocated, used and
! deallocated inside the construct, or left allocated for the construct's
! END to release; the original stays unallocated) of a PARALLEL, a DO, a
! SINGLE and an orphaned DO, a module's among them, and a region's copies
! of an automatic array, a CHARACTER of a run-time length and an
! assumed-length CHARACTER dummy. Each thread writes its own number into
! its copy and reads it back after a barrier; the caller's variables keep
! their values.
module omp_private_storage_work
  use omp_lib
  integer, allocatable :: held(:)
contains
  subroutine allocatables(n, ok, total)
    integer, intent(in) :: n
    logical, intent(out) :: ok
    integer, intent(out) :: total
    real, allocatable :: w(:), kept(:, :)
    integer :: me, i
    ok = .true.
    total = 0
!$omp parallel private(w, kept, held, me) reduction(.and.:ok)
    me = omp_get_thread_num()
    ok = ok .and. .not. allocated(w) .and. .not. allocated(kept) .and. .not. allocated(held)
    allocate(w(n + me), held(-me:me))
    held = me
    w = real(me)
    allocate(kept(2, n))
    kept = real(me + 1)
!$omp barrier
    ok = ok .and. size(w) == n + me .and. all(w == real(me)) .and. all(kept == real(me + 1))
    ok = ok .and. lbound(w, 1) == 1 .and. ubound(kept, 2) == n
    ok = ok .and. lbound(held, 1) == -me .and. all(held == me)
    deallocate(w)
    ok = ok .and. .not. allocated(w)
!$omp end parallel
    ok = ok .and. .not. allocated(w) .and. .not. allocated(kept) .and. .not. allocated(held)
!$omp parallel do private(w) reduction(+:total)
    do i = 1, 20
      allocate(w(0:i))
      w = 1.0
      w(0) = real(i)
      total = total + int(sum(w))
      deallocate(w)
    end do
!$omp end parallel do
  end subroutine

  subroutine automatics(c, n, ok, count)
    character(len=*), intent(inout) :: c
    integer, intent(in) :: n
    logical, intent(out) :: ok
    integer, intent(out) :: count
    character(len=n) :: t
    real :: tmp(n, 2)
    integer :: me, i
    t = 'shared'
    tmp = -1.0
    ok = .true.
!$omp parallel private(c, t, tmp, me) reduction(.and.:ok)
    me = omp_get_thread_num()
    ok = ok .and. len(c) == 5 .and. len(t) == n
    c = achar(iachar('a') + me) // 'bcde'
    t = repeat(achar(iachar('A') + me), n)
    tmp = real(me)
!$omp barrier
    ok = ok .and. c == achar(iachar('a') + me) // 'bcde'
    ok = ok .and. t == repeat(achar(iachar('A') + me), n)
    ok = ok .and. all(tmp == real(me)) .and. size(tmp) == 2 * n
!$omp end parallel
    ok = ok .and. c == 'xyzzy' .and. t == 'shared' .and. all(tmp == -1.0)
    count = 0
!$omp parallel do private(t, tmp) reduction(+:count)
    do i = 1, 8
      t = repeat('x', i)
      tmp = real(i)
      count = count + len_trim(t) + int(sum(tmp))
    end do
!$omp end parallel do
  end subroutine

  ! An orphaned DO: its copy is each thread's own.
  subroutine orphan(n, total)
    integer, intent(in) :: n
    integer, intent(inout) :: total
    integer, allocatable :: v(:)
    integer :: i
!$omp do private(v) reduction(+:total)
    do i = 1, n
      if (.not. allocated(v)) allocate(v(i))
      v = i
      total = total + v(1)
    end do
!$omp end do
  end subroutine

  ! DO and SINGLE copies, the constructs met three times in one region.
  subroutine worksharing(ok, total)
    logical, intent(out) :: ok
    integer, intent(out) :: total
    real, allocatable :: w(:)
    integer :: i, k
    total = 0
    ok = .true.
!$omp parallel private(k) reduction(+:total) reduction(.and.:ok)
    do k = 1, 3
!$omp do private(w)
      do i = 1, 8
        if (.not. allocated(w)) allocate(w(2))
        w = real(i)
        total = total + int(w(2))
      end do
!$omp end do
!$omp single private(w)
      ok = ok .and. .not. allocated(w)
      allocate(w(5))
      w = 1.0
      total = total + int(sum(w))
!$omp end single
    end do
    call orphan(10, total)
!$omp end parallel
    ok = ok .and. .not. allocated(w)
  end subroutine
end module

program omp_private_storage
  use omp_private_storage_work
  logical :: ok
  integer :: total, r
  character(len=5) :: word
  do r = 1, 3
    call allocatables(3, ok, total)
  end do
  print '(L2, I6)', ok, total
  word = 'xyzzy'
  call automatics(word, 9, ok, total)
  print '(L2, I6, 1X, A)', ok, total, word
  call worksharing(ok, total)
  print '(L2, I6)', ok, total
end program
