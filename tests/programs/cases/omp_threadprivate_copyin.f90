! THREADPRIVATE COMMON blocks: COPYIN gives each thread the master's values,
! each thread increments its own copy in a subroutine that declares the
! block too (the master's copy ends one up), and each thread's copy lasts
! until the next region.
program omp_threadprivate_copyin
  integer :: n, threads, fresh, kept
  real :: w
  common /counter/ n, w
!$omp threadprivate(/counter/)
  n = 10
  w = 0.5
  threads = 0
  fresh = 0
  kept = 0
!$omp parallel copyin(/counter/) reduction(+: threads, fresh)
  threads = threads + 1
  call bump()
  if (n == 11 .and. w == 1.5) fresh = fresh + 1
!$omp end parallel
  print '(i4, f6.2, l3)', n, w, fresh == threads
!$omp parallel reduction(+: kept)
  if (n == 11 .and. w == 1.5) kept = kept + 1
  n = n + 1
!$omp end parallel
  print '(i4, f6.2, l3)', n, w, kept == threads
end program

subroutine bump()
  integer :: n
  real :: w
  common /counter/ n, w
!$omp threadprivate(/counter/)
  n = n + 1
  w = w + 1.0
end subroutine
