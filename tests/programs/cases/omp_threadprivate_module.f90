! THREADPRIVATE variables of a module (initialised or not, scalar and
! array): each thread keeps its copies from region to region, in the
! module's procedures and in a procedure that uses the module without
! directives of its own; COPYIN gives each thread the master's; the
! module's other variables stay shared.
module tally
  integer :: base = 100
  integer :: seen(2)
  real :: shared_total
!$omp threadprivate(base, seen)
contains
  subroutine note(k)
    integer, intent(in) :: k
    base = base + k
    seen(1) = seen(1) + 1
  end subroutine
end module

subroutine outside(k)
  use tally
  integer, intent(in) :: k
  seen(2) = seen(2) + k
end subroutine

program omp_threadprivate_module
  use tally
  integer :: good, threads
  good = 0
  threads = 0
  seen = 0
  shared_total = 0.0
!$omp parallel copyin(seen) reduction(+: good, threads)
  threads = threads + 1
  call note(5)
  call outside(3)
!$omp atomic
  shared_total = shared_total + 1.0
  if (base == 105 .and. seen(1) == 1 .and. seen(2) == 3) good = good + 1
!$omp end parallel
  print '(i5, 2i3, l3, l3)', base, seen, good == threads, shared_total == real(threads)
!$omp parallel reduction(+: good)
  call note(1)
  if (base == 106 .and. seen(1) == 2) good = good + 1
!$omp end parallel
  print '(i5, 2i3, l3)', base, seen, good == 2 * threads
end program
