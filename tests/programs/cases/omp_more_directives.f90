! FLUSH, WORKSHARE, COPYPRIVATE, a COMMON block named in PRIVATE and
! FIRSTPRIVATE clauses, and IF clauses of a computed and a plain value.
program omp_more_directives
  implicit none
  integer :: a(8), b(8), i, n, k, total
  integer :: p, q
  common /pair/ p, q
  logical :: flag
  n = 200
  flag = .false.
  b = (/ (i, i = 1, 8) /)
  a = 0
!$omp parallel shared(a, b)
!$omp workshare
  a = 2 * b
!$omp end workshare
!$omp end parallel
  print '(8i4)', a
  total = 0
!$omp parallel private(k) reduction(+:total)
!$omp single
  k = 7
!$omp end single copyprivate(k)
  total = total + k
!$omp flush
!$omp end parallel
  print '(a, l2)', ' copyprivate reached every thread:', mod(total, 7) == 0 .and. total > 0
  p = 1
  q = 2
!$omp parallel private(/pair/) reduction(+:total)
  p = 100
  q = 200
  total = total + p + q
!$omp end parallel
  print '(a, 2i4)', ' block after PRIVATE:', p, q
  k = 0
!$omp parallel firstprivate(/pair/) reduction(+:k)
  k = k + p * 10 + q
!$omp end parallel
  print '(a, l2)', ' firstprivate block:', mod(k, 12) == 0 .and. k > 0
  k = 0
!$omp parallel if(n > 100) reduction(+:k)
  k = k + 1
!$omp end parallel
  print '(a, l2)', ' if(n > 100) ran:', k >= 1
  k = 0
!$omp parallel if(flag) reduction(+:k)
  k = k + 1
!$omp end parallel
  print '(a, i3)', ' if(flag) false, team of', k
end program omp_more_directives
