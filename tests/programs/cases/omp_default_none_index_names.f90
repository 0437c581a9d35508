! A FORALL index or implied-DO variable's name used as a variable elsewhere
! in a DEFAULT(NONE) region still needs a clause, and so does the DO
! variable of an I/O implied DO.
program omp_default_none_index_names
  implicit none
  integer :: i, j, b(20), a(4)
!$omp parallel default(none) shared(b)
  forall (i = 1:20) b(i) = i
  i = 3
!$omp end parallel
!$omp parallel default(none) shared(a)
  a = (/ (j, j = 1, 4) /)
  print *, j
!$omp end parallel
!$omp parallel default(none) shared(a)
  print *, (a(j), j = 1, 4)
!$omp end parallel
end program
