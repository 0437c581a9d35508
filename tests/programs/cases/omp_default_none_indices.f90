! DEFAULT(NONE) asks no clause for loop indices, which are private by
! rule: a PARALLEL DO's index and the indices of loops nested in it, those of
! a DO construct inside a region and of loops in a SINGLE construct.
program omp_default_none_indices
  implicit none
  integer :: i, k, m, n
  real(8) :: grid(6,5), tot, row(6)
  n = 5
  tot = 0
!$omp parallel do default(none) shared(grid) firstprivate(n)
  do i = 1, 6
    do k = 1, n
      grid(i,k) = i * k
    end do
  end do
!$omp parallel default(none) shared(grid, tot, row)
!$omp do reduction(+:tot)
  do i = 1, 6
    do k = 1, 5
      tot = tot + grid(i,k)
    end do
  end do
!$omp end do
!$omp single
  do m = 1, 6
    row(m) = grid(m, 2)
  end do
!$omp end single
!$omp end parallel
  print '(3f8.1)', sum(grid), grid(6,5), tot
  print '(6f5.1)', row
end program
