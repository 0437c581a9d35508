! The DO variable of the loop of an OpenMP DO directive is private to the
! loop: its own PRIVATE and LASTPRIVATE clauses may name it, its SHARED,
! FIRSTPRIVATE and REDUCTION clauses (or those of its combined PARALLEL)
! may not; a PARALLEL around a separate DO directive may share it.
program omp_do_variable_clauses
  integer :: i, j, s
  s = 0
!$omp parallel do shared(i) reduction(+:s)
  do i = 1, 4
    s = s + i
  end do
!$omp parallel do private(i) lastprivate(j)
  do i = 1, 4
    j = i
  end do
!$omp parallel do reduction(+:i, s)
  do i = 1, 4
    s = s + 1
  end do
!$omp parallel do lastprivate(i)
  do 10 i = 1, 4
10 continue
!$omp parallel do firstprivate(i)
  do 20 i = 1, 4
20 continue
!$omp parallel shared(i) reduction(+:s)
!$omp do
  do i = 1, 4
    s = s + i
  end do
!$omp do reduction(+:j)
  do j = 1, 4
  end do
!$omp end parallel
  print *, s
end program omp_do_variable_clauses
