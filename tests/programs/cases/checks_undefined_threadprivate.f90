! Undefined-value checks (-Hu) of THREADPRIVATE module variables: the
! module's storage is filled before first use, so a member no thread sets
! is reported where it is read, in the master and in another thread (whose
! copy starts as the master's did); values a thread sets, across calls and
! regions, and an initialised member are not reported.
module hu_threadprivate_state
  implicit none
  integer :: t, tarr(3)
  integer :: tset = 4
  real :: shared_total
!$omp threadprivate(t, tarr, tset)
contains
  subroutine bump()
    t = t + 1
    tarr(2) = t
  end subroutine bump
end module hu_threadprivate_state

subroutine setup()
  use hu_threadprivate_state
  implicit none
  tarr(1) = 7
end subroutine setup

program checks_undefined_threadprivate
  use hu_threadprivate_state
  use omp_lib
  implicit none
  integer :: k, good
  call setup()
  print *, tarr(1), tset
  k = t
  k = tarr(3)
  good = 0
!$omp parallel private(k) reduction(+: good)
  t = 10 * omp_get_thread_num()
  call bump()
  if (tarr(2) == t .and. t == 10 * omp_get_thread_num() + 1 .and. tset == 4) good = good + 1
  if (omp_get_thread_num() == 1) k = tarr(3)
!$omp end parallel
!$omp parallel reduction(+: good)
  if (tarr(2) == 10 * omp_get_thread_num() + 1) good = good + 1
!$omp end parallel
  shared_total = 0.0
  print *, good, t, tarr(2)
  k = shared_total
end program checks_undefined_threadprivate
