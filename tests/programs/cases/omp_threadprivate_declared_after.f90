! THREADPRIVATE may name a variable before its declaration: the later
! declaration (with SAVE as an attribute, under IMPLICIT NONE) completes
! the entity, in a module, a module procedure and an external procedure.
module tpd_mod
  implicit none
  !$omp threadprivate(counter, marks)
  integer, save :: counter
  real(8), save :: marks(2)
contains
  subroutine bump_module(n)
    integer :: n
    !$omp threadprivate(kept)
    integer, save :: kept
    if (n == 0) kept = 0
    kept = kept + 1
    n = kept
  end subroutine bump_module
end module tpd_mod

subroutine bump(n)
  implicit none
  integer :: n
  !$omp threadprivate(k)
  integer, save :: k
  if (n == 0) k = 0
  k = k + 1
  n = k
end subroutine bump

program tp_declared_after
  use tpd_mod
  use omp_lib
  implicit none
  integer :: n, m, bad
  bad = 0
  !$omp parallel private(n, m) reduction(+:bad)
  n = 0
  m = 0
  counter = omp_get_thread_num()
  marks = 0.5d0 * counter
  call bump(n)
  call bump(n)
  call bump(n)
  call bump_module(m)
  call bump_module(m)
  !$omp barrier
  if (counter /= omp_get_thread_num() .or. marks(2) /= 0.5d0 * counter) bad = bad + 1
  if (n /= 3 .or. m /= 2) bad = bad + 1
  !$omp end parallel
  ! The initial thread's copies keep their values.
  n = 1
  m = 1
  call bump(n)
  call bump_module(m)
  print *, bad, counter, marks(1), n, m
end program tp_declared_after
