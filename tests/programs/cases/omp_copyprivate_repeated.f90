! A variable named twice in one COPYPRIVATE clause is refused, once for each
! repetition; distinct names are accepted.
program omp_copyprivate_repeated
  integer :: n, m
!$omp parallel private(n, m)
!$omp single
  n = 1
  m = 2
!$omp end single copyprivate(n, n)
!$omp single
  n = 1
  m = 2
!$omp end single copyprivate(m, n)
!$omp single
  n = 1
  m = 2
!$omp end single copyprivate(m, n, m, n)
!$omp end parallel
end program
