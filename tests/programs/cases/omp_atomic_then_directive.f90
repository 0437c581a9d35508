! An ATOMIC directive is followed by its assignment: another directive
! between them is refused, as a statement of another kind is (one not
! recognised is reported as that alone).
program omp_atomic_then_directive
  integer :: n
  n = 0
!$omp parallel
!$omp atomic
!$omp barrier
  n = n + 1
!$omp atomic
!$omp flush (n)
  n = n * 5
!$omp atomic
!$omp atomic
  n = n + 1
!$omp atomic
  n(n = n + 1
!$omp barrier
!$omp atomic
!$omp end parallel
  print *, n
end program omp_atomic_then_directive
