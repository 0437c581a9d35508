program omp_named_critical
  implicit none
  integer :: i, total, hits
  total = 0
  hits = 0
!$omp parallel do
  do i = 1, 100
!$omp critical (tally)
    total = total + i
    hits = hits + 1
!$omp end critical (tally)
  end do
!$omp end parallel do
  print '(a, i6, a, i4)', 'total', total, ' hits', hits
end program omp_named_critical
