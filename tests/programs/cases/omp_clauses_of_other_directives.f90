! A clause word of another directive (an END directive's NOWAIT or
! COPYPRIVATE among them) after a directive that does not take it is a
! clause not allowed there, not an unknown clause nor ignored text; a
! SECTION followed by SHARED or SCHEDULE stays a SECTION, not SECTIONS.
program omp_clauses_of_other_directives
  integer :: i, k
  k = 0
!$omp parallel do copyprivate(k)
  do i = 1, 4
    k = i
  end do
!$omp parallel nowait
!$omp end parallel
!$omp parallel
!$omp master private(k)
  k = 1
!$omp end master
!$omp critical (lk) shared(k)
  k = 2
!$omp end critical (lk)
!$omp atomic private(k)
  k = k + 1
!$omp barrier nowait
!$omp do
  do i = 1, 4
  end do
!$omp end do private(k)
!$omp single
  k = 3
!$omp end single copyin(k)
!$omp end parallel nowait
!$omp parallel workshare if(k > 0)
  k = 4
!$omp end parallel workshare nowait
!$omp parallel sections
!$omp section private(k)
  k = 5
!$omp section shared(k)
  k = 6
!$omp section schedule(static)
  k = 7
!$omp end parallel sections
!$omp parallel
!$omp sections shared(k)
  k = 8
!$omp end sections
!$omp end parallel
!$omp parallel sections
  k = 9
!$omp end parallel sections
!$omp parallel do
  do i = 1, 4
  end do
!$omp end parallel do ordered
  print *, k
end program
