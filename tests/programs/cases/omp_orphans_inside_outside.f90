! Orphaned work-sharing and synchronisation in module procedures, each
! called outside any region (a team of one), inside a region and inside a
! nested region: DO with REDUCTION of a module variable and LASTPRIVATE,
! SECTIONS with REDUCTION, FIRSTPRIVATE and LASTPRIVATE, MASTER, SINGLE
! NOWAIT, BARRIER, named CRITICAL and ORDERED in a procedure the loop body
! calls; the inquiries in a region whose IF is false and in a nested one;
! a simple lock one thread holds tested by the others.
module omp_orphan_procs
  use omp_lib
  implicit none
  integer :: total = 0, lastv = 0, log_n = 0
  integer :: logv(100)
contains
  subroutine add_range(n)
    integer, intent(in) :: n
    integer :: i
    !$omp do reduction(+:total) lastprivate(lastv) schedule(guided)
    do i = 1, n
      total = total + i
      lastv = i * 7
    end do
    !$omp end do
  end subroutine
  subroutine two_sections(a, b, last)
    integer, intent(inout) :: a, b
    integer, intent(out) :: last
    !$omp sections reduction(+:a) lastprivate(last) firstprivate(b)
    !$omp section
    a = a + 1
    last = b + 1
    !$omp section
    a = a + 10
    last = b + 2
    !$omp end sections
  end subroutine
  subroutine record(v)
    integer, intent(in) :: v
    !$omp critical (logc)
    log_n = log_n + 1
    logv(log_n) = v
    !$omp end critical (logc)
  end subroutine
  subroutine phase(tag)
    integer, intent(in) :: tag
    !$omp master
    call record(tag)
    !$omp end master
    !$omp barrier
    !$omp single
    call record(tag + 1)
    !$omp end single nowait
    !$omp barrier
  end subroutine
  subroutine ord_body(i)
    integer, intent(in) :: i
    !$omp ordered
    call record(i)
    !$omp end ordered
  end subroutine
  integer function team_info()
    team_info = omp_get_num_threads() * 10 + omp_get_thread_num()
    if (omp_in_parallel()) team_info = team_info + 1000
  end function
end module

program omp_orphans_inside_outside
  use omp_orphan_procs
  implicit none
  integer(omp_lock_kind) :: lk
  integer :: i, n, r, a, b, last, got
  logical :: ok
  call add_range(10)
  print '(a,2i6)', 'do outside', total, lastv
  total = 0
  !$omp parallel
  call add_range(100)
  !$omp end parallel
  print '(a,2i6)', 'do inside', total, lastv
  total = 0
  !$omp parallel
  !$omp master
  !$omp parallel
  call add_range(20)
  !$omp end parallel
  !$omp end master
  !$omp end parallel
  print '(a,2i6)', 'do nested', total, lastv
  a = 0; b = 100; last = -1
  call two_sections(a, b, last)
  print '(a,2i5)', 'sections outside', a, last
  a = 0; last = -1
  !$omp parallel shared(a, last) firstprivate(b)
  call two_sections(a, b, last)
  !$omp end parallel
  print '(a,2i5)', 'sections inside', a, last
  call phase(10)
  !$omp parallel
  call phase(20)
  !$omp end parallel
  !$omp parallel do ordered schedule(dynamic, 2)
  do i = 1, 7
    call ord_body(i)
  end do
  print '(a,20i3)', 'log', logv(1:log_n)
  print '(a,i6)', 'outside', team_info()
  n = 0
  r = 0
  !$omp parallel if(n > 0) reduction(+:r)
  r = r + team_info()
  !$omp end parallel
  print '(a,i6)', 'if false', r
  r = 0
  !$omp parallel reduction(+:r)
  !$omp parallel reduction(+:r)
  r = r + team_info()
  !$omp end parallel
  !$omp end parallel
  print '(a,i6)', 'nested', r / omp_get_max_threads()
  r = 0
  !$omp parallel num_threads(2 * omp_get_max_threads()) reduction(+:r)
  r = r + 1
  !$omp end parallel
  print '(a,i3)', 'num_threads expression', r / omp_get_max_threads()
  call omp_init_lock(lk)
  got = 0
  !$omp parallel shared(got) private(ok)
  !$omp master
  call omp_set_lock(lk)
  !$omp end master
  !$omp barrier
  if (omp_get_thread_num() /= 0) then
    ok = omp_test_lock(lk)
    if (ok) then
      !$omp atomic
      got = got + 1
    end if
  end if
  !$omp barrier
  !$omp master
  call omp_unset_lock(lk)
  !$omp end master
  !$omp end parallel
  print '(a,i3,l2)', 'held lock', got, omp_test_lock(lk)
  call omp_unset_lock(lk)
  call omp_destroy_lock(lk)
end program
