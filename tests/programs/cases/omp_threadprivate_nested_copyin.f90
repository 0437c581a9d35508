! COPYIN of a region nested in a team (run with a team of one) copies the
! values of the thread that meets it, not those of the program's master.
module omp_tp_nested_copyin_m
  implicit none
  integer, save :: mv(2)
!$omp threadprivate(mv)
end module

program omp_threadprivate_nested_copyin
  use omp_tp_nested_copyin_m
  implicit none
  integer :: tp(3), nt, bad, seen(0:7), want(0:7), t
  character(len=4) :: tag
  common /tpb/ tp, tag
!$omp threadprivate(/tpb/)
  integer, external :: omp_get_thread_num, omp_get_num_threads
  tp = (/1, 2, 3/)
  tag = 'abcd'
  mv = (/7, 8/)
  seen = -1
  bad = 0
!$omp parallel copyin(/tpb/, mv) shared(nt) private(t) reduction(+:bad)
  t = omp_get_thread_num()
  nt = omp_get_num_threads()
  if (any(tp /= (/1, 2, 3/)) .or. tag /= 'abcd' .or. any(mv /= (/7, 8/))) bad = bad + 1
  tp(2) = 100 + t
  tag(4:4) = achar(iachar('0') + t)
  mv(1) = 50 + t
!$omp barrier
!$omp parallel copyin(/tpb/, mv) reduction(+:bad)
  if (tp(2) /= 100 + t .or. tag(4:4) /= achar(iachar('0') + t) .or. mv(1) /= 50 + t) bad = bad + 1
  tp(3) = tp(2) * 2
  mv(2) = mv(1) * 3
!$omp end parallel
!$omp end parallel
!$omp parallel shared(seen) reduction(+:bad)
  seen(omp_get_thread_num()) = tp(3) + mv(2)
  if (tag(4:4) /= achar(iachar('0') + omp_get_thread_num())) bad = bad + 1
!$omp end parallel
  do t = 0, nt - 1
    want(t) = 2 * (100 + t) + 3 * (50 + t)
  end do
  print '(i3, l3)', bad, all(seen(0:nt-1) == want(0:nt-1))
  print '(3i5, 1x, a, 2i5)', tp, tag, mv
end program
