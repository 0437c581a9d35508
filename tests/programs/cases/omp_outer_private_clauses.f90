! A variable private in a PARALLEL (by a clause or DEFAULT(PRIVATE)) is
! refused in the FIRSTPRIVATE, LASTPRIVATE and REDUCTION clauses of a
! work-sharing construct inside it, and a COPYPRIVATE variable of a SINGLE
! inside it must not be shared there; combined forms, a nested PARALLEL
! that shares it, THREADPRIVATE variables and loop indices are accepted.
program omp_outer_private_clauses
  integer :: i, k, x, y, z
  integer, save :: t
!$omp threadprivate(t)
  x = 0; y = 0; z = 0
!$omp parallel private(x)
!$omp do lastprivate(x)
  do i = 1, 4
    x = i
  end do
!$omp end parallel
!$omp parallel firstprivate(x)
!$omp sections firstprivate(x)
  x = x + 1
!$omp end sections
!$omp end parallel
!$omp parallel reduction(+:x)
!$omp single firstprivate(x)
  x = x + 1
!$omp end single
!$omp end parallel
!$omp parallel default(private) shared(y)
!$omp do reduction(+:z) lastprivate(y)
  do i = 1, 4
    z = z + i
    y = i
  end do
!$omp end parallel
!$omp parallel
!$omp single
  y = 1
!$omp end single copyprivate(y)
!$omp end parallel
!$omp parallel shared(x)
!$omp do lastprivate(x)
  do i = 1, 4
    x = i
  end do
!$omp end parallel
!$omp parallel private(x)
!$omp parallel
!$omp do reduction(+:x)
  do i = 1, 4
    x = x + i
  end do
!$omp end parallel
!$omp end parallel
!$omp parallel do firstprivate(x) lastprivate(x)
  do i = 1, 4
    x = x + i
  end do
!$omp parallel private(x)
  do k = 1, 2
!$omp single
    x = k
    t = k
!$omp end single copyprivate(x, t, k)
  end do
!$omp end parallel
!$omp parallel default(none) shared(y)
!$omp single
  y = 3
!$omp end single copyprivate(y)
!$omp end parallel
  print *, x, y, z
end program
