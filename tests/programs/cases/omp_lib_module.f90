! The OpenMP library through USE OMP_LIB: typed functions and the
! subroutine with its interface, inside and outside regions.
program omp_lib_module
  use omp_lib
  implicit none
  integer :: seen(0:7), n, i
  logical :: inside
  real(8) :: t0, t1, tick
  seen = 0
  print '(L3, 2I4)', omp_in_parallel(), omp_get_num_threads(), omp_get_thread_num()
  print '(L3)', omp_get_max_threads() >= 1 .and. omp_get_num_procs() >= 1
  call omp_set_num_threads(3)
  print '(I4)', omp_get_max_threads()
  t0 = omp_get_wtime()
  tick = omp_get_wtick()
  inside = .false.
!$omp parallel shared(seen, n, inside)
  seen(omp_get_thread_num()) = 1
!$omp master
  n = omp_get_num_threads()
  inside = omp_in_parallel()
!$omp end master
!$omp end parallel
  t1 = omp_get_wtime()
  print '(I4, L3, I4)', n, inside, sum(seen)
  print '(2L3)', t1 >= t0, tick > 0.0d0 .and. tick < 1.0d0
  print '(2L3)', kind(omp_get_wtime()) == 8, openmp_version >= 200011
  call omp_set_num_threads(1)
!$omp parallel
!$omp master
  print '(I4, L3)', omp_get_num_threads(), omp_in_parallel()
!$omp end master
!$omp end parallel
end program omp_lib_module
