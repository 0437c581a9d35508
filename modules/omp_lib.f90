! OMP_LIB: the OpenMP run-time library routines with their interfaces.
! Compiled into the suite's include directory; USE OMP_LIB takes it from
! there when OpenMP directives are on.
module omp_lib
  implicit none
  integer, parameter :: openmp_version = 200011

  interface
    subroutine omp_set_num_threads(number_of_threads)
      integer(4), intent(in) :: number_of_threads
    end subroutine omp_set_num_threads

    integer(4) function omp_get_num_threads()
    end function omp_get_num_threads

    integer(4) function omp_get_max_threads()
    end function omp_get_max_threads

    integer(4) function omp_get_thread_num()
    end function omp_get_thread_num

    integer(4) function omp_get_num_procs()
    end function omp_get_num_procs

    logical(4) function omp_in_parallel()
    end function omp_in_parallel

    real(8) function omp_get_wtime()
    end function omp_get_wtime

    real(8) function omp_get_wtick()
    end function omp_get_wtick
  end interface
end module omp_lib
