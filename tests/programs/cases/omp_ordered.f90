! ORDERED sections of a loop run in the order of its iterations.
program omp_ordered
  implicit none
  integer :: i, k, order(12), total
  k = 0
  total = 0
  order = 0
!$omp parallel do ordered reduction(+:total)
  do i = 1, 12
    total = total + i * i
!$omp ordered
    k = k + 1
    order(k) = i
!$omp end ordered
  end do
!$omp end parallel do
  print '(12i3)', order
  print '(2i6)', k, total
end program omp_ordered
