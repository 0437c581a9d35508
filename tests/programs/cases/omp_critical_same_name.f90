! A CRITICAL construct inside one of the same name (unnamed ones share a
! name) is refused, directly or through other constructs; CRITICAL
! constructs of other names nest.
program omp_critical_same_name
  integer :: n
  n = 0
!$omp parallel
!$omp critical
!$omp critical
  n = n + 1
!$omp end critical
!$omp end critical
!$omp critical (alpha)
!$omp critical (beta)
!$omp critical
  n = n + 1
!$omp end critical
!$omp end critical (beta)
!$omp end critical (alpha)
!$omp critical (alpha)
!$omp parallel
!$omp critical (alpha)
  n = n + 1
!$omp end critical (alpha)
!$omp end parallel
!$omp end critical (alpha)
!$omp end parallel
  print *, n
end program omp_critical_same_name
