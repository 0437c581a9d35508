! OMP_LIB: the OpenMP run-time library routines with their interfaces.
! Compiled into the suite's include directory; USE OMP_LIB takes it from
! there when OpenMP directives are on.
module omp_lib
  implicit none
  integer, parameter :: openmp_version = 200011
  integer, parameter :: omp_lock_kind = 4, omp_nest_lock_kind = 8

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

    subroutine omp_set_dynamic(enable)
      logical(4), intent(in) :: enable
    end subroutine omp_set_dynamic

    logical(4) function omp_get_dynamic()
    end function omp_get_dynamic

    subroutine omp_set_nested(enable)
      logical(4), intent(in) :: enable
    end subroutine omp_set_nested

    logical(4) function omp_get_nested()
    end function omp_get_nested

    subroutine omp_init_lock(lock)
      integer(4), intent(inout) :: lock
    end subroutine omp_init_lock

    subroutine omp_destroy_lock(lock)
      integer(4), intent(inout) :: lock
    end subroutine omp_destroy_lock

    subroutine omp_set_lock(lock)
      integer(4), intent(inout) :: lock
    end subroutine omp_set_lock

    subroutine omp_unset_lock(lock)
      integer(4), intent(inout) :: lock
    end subroutine omp_unset_lock

    logical(4) function omp_test_lock(lock)
      integer(4), intent(inout) :: lock
    end function omp_test_lock

    subroutine omp_init_nest_lock(lock)
      integer(8), intent(inout) :: lock
    end subroutine omp_init_nest_lock

    subroutine omp_destroy_nest_lock(lock)
      integer(8), intent(inout) :: lock
    end subroutine omp_destroy_nest_lock

    subroutine omp_set_nest_lock(lock)
      integer(8), intent(inout) :: lock
    end subroutine omp_set_nest_lock

    subroutine omp_unset_nest_lock(lock)
      integer(8), intent(inout) :: lock
    end subroutine omp_unset_nest_lock

    integer(4) function omp_test_nest_lock(lock)
      integer(8), intent(inout) :: lock
    end function omp_test_nest_lock
  end interface
end module omp_lib
