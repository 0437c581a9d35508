! Reductions under every schedule kind with chunks; results do not
! depend on the team size.
program user_omp_reduce_sched
  use omp_lib
  implicit none
  integer, parameter :: n = 1000
  integer :: a(n), i, s, m, mn, cnt
  logical :: ok, anyodd
  integer(8) :: s8
  real(8) :: t0, t1

  t0 = omp_get_wtime()
  do i = 1, n
    a(i) = mod(i * 7919, 1009) - 300
  end do

  s = 0; m = -huge(m); ok = .true.
!$omp parallel do reduction(+:s) reduction(max:m) reduction(.and.:ok) schedule(static, 7)
  do i = 1, n
    s = s + a(i)
    m = max(m, a(i))
    ok = ok .and. (a(i) < 800)
  end do
!$omp end parallel do
  print *, 'static7 ', s, m, ok

  s = 0; mn = huge(mn); anyodd = .false.
!$omp parallel do reduction(+:s) reduction(min:mn) reduction(.or.:anyodd) schedule(dynamic, 13)
  do i = 1, n
    s = s + a(i) * 2
    mn = min(mn, a(i))
    anyodd = anyodd .or. (mod(a(i), 2) /= 0)
  end do
!$omp end parallel do
  print *, 'dynamic13 ', s, mn, anyodd

  s8 = 0_8; cnt = 0
!$omp parallel do reduction(+:s8, cnt) schedule(guided, 5)
  do i = 1, n
    s8 = s8 + int(a(i), 8) * int(i, 8)
    if (a(i) > 0) cnt = cnt + 1
  end do
!$omp end parallel do
  print *, 'guided5 ', s8, cnt

  s = 1
!$omp parallel do reduction(*:s) schedule(static)
  do i = 1, 10
    s = s * i
  end do
  print *, 'product ', s

  ok = .true.
!$omp parallel do reduction(.eqv.:ok)
  do i = 1, 8
    ok = ok .eqv. (mod(i, 2) == 0)
  end do
  print *, 'eqv ', ok

  s = 0
!$omp parallel do reduction(-:s) schedule(dynamic)
  do i = 1, 100
    s = s - i
  end do
  print *, 'minus ', s

  ! reduction over a parallel region with an orphan-free DO inside
  s = 0; m = 0
!$omp parallel reduction(+:s) reduction(max:m)
!$omp do schedule(static, 3)
  do i = 1, n
    s = s + 1
  end do
!$omp end do
  m = max(m, omp_get_thread_num() + 1)
!$omp end parallel
  print *, 'region ', s, m >= 1, m <= omp_get_max_threads()

  s = 0
!$omp parallel do reduction(ior:s)
  do i = 0, 9
    s = ior(s, 2**i)
  end do
  print *, 'ior ', s
  t1 = omp_get_wtime()
  print *, 'time ok', t1 >= t0
end program user_omp_reduce_sched
