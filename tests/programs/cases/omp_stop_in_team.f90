! STOP run by one thread of a team while the others wait at a BARRIER
! ends the program at once: the stop code is written once, output before
! it stays, and the run ends normally (status 0).
program omp_stop_in_team
  use omp_lib
  implicit none
  print '(a)', 'start'
!$omp parallel num_threads(3)
  if (omp_get_thread_num() == 2) then
    stop 'from two'
  end if
!$omp barrier
!$omp barrier
!$omp end parallel
  print '(a)', 'not reached'
end program omp_stop_in_team
