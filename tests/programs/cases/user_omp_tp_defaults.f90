module tally_state
  implicit none
  integer :: calls = 0
  real(8) :: local_sum = 0.0d0
!$omp threadprivate(calls, local_sum)
contains
  subroutine visit(x)
    real(8), intent(in) :: x
    calls = calls + 1
    local_sum = local_sum + x
  end subroutine visit
end module tally_state

program user_omp_tp_defaults
  use tally_state
  use omp_lib
  implicit none
  integer, parameter :: n = 120
  integer :: i, ncalls, kount, base
  real(8) :: total, w(n)
  common /blk/ kount, base
!$omp threadprivate(/blk/)

  do i = 1, n
    w(i) = dble(mod(i, 10))
  end do
  ncalls = 0
  total = 0.0d0
  base = 1000
  calls = 50

  ! DEFAULT(NONE): the THREADPRIVATE names need no clause
!$omp parallel default(none) shared(w) copyin(base) reduction(+:ncalls, total)
  calls = 0
  local_sum = 0.0d0
  kount = base
!$omp do
  do i = 1, n
    call visit(w(i))
    kount = kount + 1
  end do
!$omp end do
  ncalls = ncalls + calls
  total = total + local_sum
!$omp end parallel
  write(*,'(a,i5,f10.1)') 'none: calls, sum', ncalls, total
  write(*,'(a,l2)') 'master kount in range', kount > base .and. kount <= base + n

  ! DEFAULT(PRIVATE): each thread still works on its own copy, and the
  ! master's copy keeps what the master did
  calls = 7
  kount = 3
!$omp parallel default(private) copyin(calls, /blk/) shared(ncalls)
  calls = calls + 1
  kount = kount * 2
!$omp atomic
  ncalls = ncalls + calls + kount
!$omp end parallel
  write(*,'(a,i4,i4)') 'private: master calls, kount', calls, kount
  write(*,'(a,l2)') 'private: team total', ncalls == 120 + 14 * omp_get_max_threads()
end program user_omp_tp_defaults
