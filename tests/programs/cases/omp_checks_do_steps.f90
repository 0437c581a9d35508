! OpenMP DO loops under -Hx: the compiled loop's own step is checked
! without a name, the loops run as without checks.
program omp_checks_do_steps
  implicit none
  integer :: i, k, m, step
  k = 0
  m = 0
  step = 3
!$omp parallel do reduction(+:k)
  do i = 1, 10
    k = k + i
  end do
!$omp end parallel do
!$omp parallel do reduction(+:m)
  do i = 20, 1, -step
    m = m + i
  end do
!$omp end parallel do
  print '(2i5)', k, m
end program omp_checks_do_steps
