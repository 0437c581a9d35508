! OpenMP DO loops whose bounds and steps are known at run time near the
! ends of the DO variable's kind: the trip count fits though the span or
! the last increment does not; each schedule kind.
program omp_do_run_time_wide_steps
  implicit none
  integer :: i, c, hi, lo
  integer(8) :: s
  integer(2) :: j
  hi = huge(i); lo = -huge(i) - 1
  c = 0; s = 0
  !$omp parallel do reduction(+:c, s) schedule(dynamic, 2)
  do i = hi - 10, hi - 1
    c = c + 1; s = s + i
  end do
  print *, 'near max', c, s
  c = 0; s = 0
  !$omp parallel do reduction(+:c, s) schedule(guided)
  do i = lo, lo + 6
    c = c + 1; s = s + i
  end do
  print *, 'near min', c, s
  c = 0; s = 0
  !$omp parallel do reduction(+:c, s) schedule(static, 1)
  do i = 1, hi, hi / 3
    c = c + 1; s = s + i
  end do
  print *, 'big step', c, s
  c = 0; s = 0
  !$omp parallel do reduction(+:c, s) schedule(static)
  do i = hi, lo + 1, -(hi / 2)
    c = c + 1; s = s + i
  end do
  print *, 'big neg step', c, s
  c = 0
  !$omp parallel do reduction(+:c) schedule(dynamic, 1000)
  do j = -32000_2, 32000_2, 7_2
    c = c + 1
  end do
  print *, 'int2', c
  c = 0
  !$omp parallel do reduction(+:c) schedule(static, 100)
  do i = 1, 7
    c = c + i
  end do
  print *, 'chunk > n', c
end program
