! A named constant in a data-sharing, REDUCTION, COPYIN or COPYPRIVATE
! clause is refused (it has no storage to share or copy), and so is a
! NUM_THREADS constant of zero or less; a positive one, a variable and
! an expression of constants are accepted.
program omp_clause_constants
  integer, parameter :: two = 2, none = 0
  real, parameter :: pi = 3.14
  integer :: i, k, s
  common /c/ k
!$omp threadprivate(/c/)
  s = 0; k = 1
!$omp parallel private(two)
!$omp end parallel
!$omp parallel shared(pi)
!$omp end parallel
!$omp parallel do firstprivate(none)
  do i = 1, 2
  end do
!$omp parallel do lastprivate(two)
  do i = 1, 2
  end do
!$omp parallel do reduction(+:none, s)
  do i = 1, 2
    s = s + i
  end do
!$omp parallel
!$omp single
!$omp end single copyprivate(pi)
!$omp end parallel
!$omp parallel num_threads(none)
!$omp end parallel
!$omp parallel num_threads(two)
!$omp end parallel
!$omp parallel num_threads(-1)
!$omp end parallel
!$omp parallel num_threads(k) copyin(/c/)
!$omp end parallel
!$omp parallel num_threads(two - 2)
!$omp end parallel
!$omp parallel num_threads(two * 2)
!$omp end parallel
  print *, s
end program omp_clause_constants
