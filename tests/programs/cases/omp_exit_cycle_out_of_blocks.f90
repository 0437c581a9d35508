! EXIT and CYCLE that leave an OpenMP structured block are refused; those
! that stay in theirs (CYCLE of the DO construct's own loop, EXIT of a loop
! inside the block) are not.
program omp_exit_cycle_out_of_blocks
  integer :: i, j, s
  logical :: l
  s = 0
  l = .false.
  do j = 1, 3
!$omp parallel
    if (l) exit
!$omp end parallel
  end do
!$omp parallel do reduction(+: s)
  do i = 1, 10
    if (i > 5) exit
    if (i == 2) cycle
    s = s + i
  end do
!$omp parallel do ordered
  do i = 1, 10
!$omp ordered
    if (l) cycle
!$omp end ordered
  end do
  outer: do j = 1, 3
!$omp parallel
!$omp critical
    do i = 1, 3
      if (i == j) exit
      if (l) cycle outer
    end do
!$omp end critical
!$omp end parallel
  end do outer
  print *, s
end program
