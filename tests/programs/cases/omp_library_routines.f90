! The OpenMP library routines outside a parallel region: a team of one,
! thread 0, and the team size the next region would get.
program omp_library_routines
  integer omp_get_num_threads, omp_get_thread_num, omp_get_max_threads
  external omp_get_num_threads, omp_get_thread_num, omp_get_max_threads
  external omp_set_num_threads
  write (*, '(2I4)') omp_get_num_threads(), omp_get_thread_num()
  write (*, '(I4)') omp_get_max_threads()
  call omp_set_num_threads(2)
  write (*, '(I4)') omp_get_max_threads()
end program omp_library_routines
