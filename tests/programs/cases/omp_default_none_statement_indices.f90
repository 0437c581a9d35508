! DEFAULT(NONE) asks no clause for the DO variable of an array
! constructor's implied DO or a FORALL index: each has storage of its own,
! not the variable of that name.
program omp_dnone_indices
  implicit none
  integer :: i, j, k, n, tri(12), grid(12, 3)
  n = 12
  i = -7
  j = -8
!$omp parallel default(none) shared(tri, grid, n)
!$omp do
  do k = 1, n
    tri(k) = sum((/ (i, i = 1, k) /)) + product((/ ((1, i = 1, j), j = 1, 2) /))
  end do
!$omp end do
!$omp workshare
  forall (i = 1:12, j = 1:3) grid(i, j) = i * j
!$omp end workshare
!$omp end parallel
  print '(12i4)', tri
  print '(i6, 2i4)', sum(grid), i, j
end program
