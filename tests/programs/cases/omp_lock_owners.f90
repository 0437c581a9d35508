! Lock routines between threads: a simple or nestable lock set by one
! thread is not taken by another's test (0 and .false.), a nestable lock
! counts its owner's nesting, and once released the other thread takes
! both.
program omp_lock_owners
  use omp_lib
  implicit none
  integer(omp_nest_lock_kind) :: nl
  integer(omp_lock_kind) :: l
  integer :: got
  call omp_init_nest_lock(nl)
  call omp_init_lock(l)
  got = -1
  call omp_set_nest_lock(nl)
  call omp_set_nest_lock(nl)
  call omp_set_lock(l)
!$omp parallel num_threads(2) shared(got)
  if (omp_get_thread_num() == 1) then
    got = omp_test_nest_lock(nl)
    if (omp_test_lock(l)) got = got + 10
  end if
!$omp end parallel
  print '(a, i3)', 'held elsewhere', got
  call omp_unset_nest_lock(nl)
  print '(a, i3)', 'owner nests', omp_test_nest_lock(nl)
  call omp_unset_nest_lock(nl)
  call omp_unset_nest_lock(nl)
  call omp_unset_lock(l)
!$omp parallel num_threads(2) shared(got)
  if (omp_get_thread_num() == 1) then
    got = omp_test_nest_lock(nl)
    call omp_unset_nest_lock(nl)
    if (omp_test_lock(l)) then
      got = got + 10
      call omp_unset_lock(l)
    end if
  end if
!$omp end parallel
  print '(a, i3)', 'released', got
  call omp_destroy_nest_lock(nl)
  call omp_destroy_lock(l)
end program omp_lock_owners
