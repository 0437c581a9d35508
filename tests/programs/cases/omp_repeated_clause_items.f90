! A variable named in two data-sharing clauses of one directive (or twice
! in one) is refused; FIRSTPRIVATE with LASTPRIVATE is accepted. An empty
! NUM_THREADS clause is the missing clause expression message, a REDUCTION
! without its colon the colon message.
program omp_repeated_clause_items
  integer :: i, j, k, s
  s = 0
!$omp parallel private(k, k)
  k = 1
!$omp end parallel
!$omp parallel shared(k) private(k)
  k = 1
!$omp end parallel
!$omp parallel do private(k) lastprivate(k)
  do i = 1, 4
    k = i
  end do
!$omp parallel do reduction(+:s) private(s)
  do i = 1, 4
    s = s + i
  end do
!$omp parallel
!$omp do firstprivate(k) reduction(max:k)
  do i = 1, 4
    k = max(k, i)
  end do
!$omp end parallel
!$omp parallel do reduction(+:s) reduction(*:s)
  do i = 1, 4
    s = s + i
  end do
!$omp parallel sections firstprivate(j) lastprivate(j) firstprivate(j)
!$omp section
  j = 1
!$omp end parallel sections
!$omp parallel do firstprivate(k) lastprivate(k)
  do i = 1, 4
    k = i
  end do
!$omp parallel do num_threads()
  do i = 1, 4
    s = s + i
  end do
!$omp parallel do reduction(+ s)
  do i = 1, 4
    s = s + i
  end do
  print *, s, k, j
end program
