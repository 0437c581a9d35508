! A NUM_THREADS value known only at run time that is not positive is
! run-time message 1046 with the value, and the region runs with the
! default team size (OMP_NUM_THREADS); a positive one sets the size.
program omp_num_threads_checks
  implicit none
  integer, external :: omp_get_num_threads
  integer :: k, n, sizes(3)
  integer :: values(3) = (/ 0, -2, 2 /)
  do k = 1, 3
    n = values(k)
!$omp parallel num_threads(n) shared(sizes, k)
!$omp master
    sizes(k) = omp_get_num_threads()
!$omp end master
!$omp end parallel
  end do
  print *, sizes
end program
