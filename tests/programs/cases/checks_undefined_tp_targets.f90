! Undefined-value checks (-Hu) of THREADPRIVATE TARGETs, which a unit
! reaches in the calling thread's storage: a scalar, an element and a
! component no thread set are reported where they are read; an element
! that a pointer associated in another unit set is not, in the master or
! in a thread.
module hu_tp_target_state
  implicit none
  type pair
    integer :: k
    real :: r
  end type pair
  integer, target :: ts, ta(3)
  type(pair), target :: tr
!$omp threadprivate(ts, ta, tr)
contains
  subroutine point_at(p)
    integer, pointer :: p
    p => ta(2)
  end subroutine point_at
end module hu_tp_target_state

program checks_undefined_tp_targets
  use hu_tp_target_state
  implicit none
  integer, pointer :: p
  integer :: k, good, threads
  call point_at(p)
  p = 5
  k = ta(2)
  print *, k
  k = ts
  k = ta(1)
  k = tr%k
  good = 0
  threads = 0
!$omp parallel private(p) reduction(+: good, threads)
  call point_at(p)
  p = 7
  threads = threads + 1
  if (ta(2) == 7) good = good + 1
!$omp end parallel
  print *, good == threads
end program checks_undefined_tp_targets
