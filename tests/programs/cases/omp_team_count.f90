! Regions count their threads under CRITICAL: NUM_THREADS, the team size
! the environment gives, and an IF clause that is false.
program omp_team_count
  implicit none
  integer :: n1, n2, n4, nif, limit
  n1 = 0
  n2 = 0
  n4 = 0
  nif = 0
  limit = 50
!$omp parallel num_threads(1)
!$omp critical
  n1 = n1 + 1
!$omp end critical
!$omp end parallel
!$omp parallel num_threads(2)
!$omp critical
  n2 = n2 + 1
!$omp end critical
!$omp end parallel
!$omp parallel
!$omp critical
  n4 = n4 + 1
!$omp end critical
!$omp end parallel
!$omp parallel if(limit > 100)
!$omp critical
  nif = nif + 1
!$omp end critical
!$omp end parallel
  print '(4i3)', n1, n2, n4, nif
end program
