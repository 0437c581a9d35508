! Nested PARALLEL regions (each inner team has one thread) see the
! private, FIRSTPRIVATE and REDUCTION copies of the constructs around
! them: an outer region's, a DO's, a SECTION's, and three levels deep.
program user_omp_nested_copies
  use omp_lib
  implicit none
  integer :: a, b, c, i, errs, lev
  integer :: v(4), outer_team

  a = 1; b = 1; c = 1; errs = 0
!$omp parallel private(a) firstprivate(b) reduction(+:c, errs)
  a = 5; b = b + 10; c = 0
!$omp parallel
  if (a /= 5 .or. b /= 11 .or. c /= 0) errs = errs + 1
  a = a + 1
!$omp end parallel
!$omp parallel firstprivate(b) reduction(+:c)
  if (b /= 11 .or. c /= 0) errs = errs + 1
  b = -1
  c = c + 100
!$omp end parallel
  if (a /= 6 .or. b /= 11 .or. c /= 100) errs = errs + 1
  c = 1
!$omp end parallel
  print *, 'region', a, b, c > 1, errs

  lev = 0
!$omp parallel reduction(max:lev)
!$omp parallel reduction(+:lev)
  lev = lev + 1
!$omp end parallel
!$omp end parallel
  print *, 'max of sums', lev

  v = 0; errs = 0
!$omp parallel do private(a) reduction(+:errs)
  do i = 1, 4
    a = i * 10
!$omp parallel shared(a)
!$omp single
    v(i) = a + i
!$omp end single
!$omp end parallel
    if (v(i) /= 11 * i) errs = errs + 1
  end do
  print *, 'do', v, errs

  a = 0; b = 0
!$omp parallel sections firstprivate(a) lastprivate(b)
!$omp section
  a = 3
!$omp parallel
  b = a * 2
!$omp end parallel
!$omp section
  a = 7
!$omp parallel
  b = a * 3
!$omp end parallel
!$omp end parallel sections
  print *, 'sections', a, b

  errs = 0
!$omp parallel private(a) reduction(+:errs)
  a = 2
!$omp single
  outer_team = omp_get_num_threads()
!$omp end single
!$omp parallel private(b) shared(a)
  b = a
!$omp parallel shared(b)
  if (b /= 2 .or. a /= 2) errs = errs + 1
  if (omp_get_num_threads() /= 1) errs = errs + 1
  if (omp_in_parallel() .neqv. outer_team > 1) errs = errs + 1
  b = b + 1
!$omp end parallel
  if (b /= 3) errs = errs + 1
!$omp end parallel
!$omp end parallel
  print *, 'three deep errors', errs
end program user_omp_nested_copies
