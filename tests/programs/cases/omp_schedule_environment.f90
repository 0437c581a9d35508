! SCHEDULE(RUNTIME) with an OMP_SCHEDULE that is not a valid schedule is
! run-time message 1037, once however many loops and threads; the loops run.
program omp_schedule_environment
  implicit none
  integer :: i, k, s
  s = 0
  do k = 1, 3
!$omp parallel do reduction(+:s) schedule(runtime)
    do i = 1, 10
      s = s + i
    end do
  end do
  print *, s
end program
