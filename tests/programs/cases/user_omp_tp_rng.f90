module rng_state
  implicit none
  integer, save :: seed = 17
  integer, save :: ncalls = 0
  real, save :: scalef(3) = (/ 1.0, 2.0, 3.0 /)
!$omp threadprivate(seed, ncalls, scalef)
contains
  integer function next_int()
    seed = mod(seed * 1103 + 12345, 32749)
    ncalls = ncalls + 1
    next_int = seed
  end function next_int
end module rng_state

module counters
  implicit none
  integer :: work_a(8), work_b(8)
end module counters

program user_omp_tp_rng
  use rng_state
  use counters
  use omp_lib
  implicit none
  integer :: i, tid, s, total, ok
  integer :: firsts(8)
  integer :: icount, ilabel
  common /cnt/ icount, ilabel
!$omp threadprivate(/cnt/)

  seed = 101
  scalef = (/ 4.0, 5.0, 6.0 /)
  icount = 7
  ilabel = 42
  work_a = 0
  work_b = 0
  firsts = -1
  ok = 0

  ! each thread starts from the master's seed, so each draws the same values
!$omp parallel private(tid, s, i) copyin(seed, scalef, /cnt/) reduction(+:ok)
  tid = omp_get_thread_num() + 1
  ncalls = 0
  s = 0
  do i = 1, 5
    s = s + next_int()
  end do
  firsts(tid) = s
  if (ncalls == 5 .and. icount == 7 .and. ilabel == 42) ok = ok + 1
  if (all(scalef == (/ 4.0, 5.0, 6.0 /))) ok = ok + 1
  icount = icount + tid
!$omp end parallel

  total = 0
  do i = 1, 8
    if (firsts(i) >= 0) then
      if (firsts(i) /= firsts(1)) write(*,*) 'thread', i, 'differs'
      total = total + 1
    end if
  end do
  write(*,'(a,i8)') 'first sum', firsts(1)
  write(*,'(a,l2)') 'all threads agree', ok == 2 * omp_get_max_threads()
  write(*,'(a,l2)') 'teams seen', total == omp_get_max_threads()

  ! the master's copy persists: it advanced five times
  write(*,'(a,i7,i4)') 'master seed/calls', seed, ncalls
  write(*,'(a,i4)') 'master icount', icount

  ! worksharing with threadprivate counters: totals independent of the team
  total = 0
!$omp parallel private(s) reduction(+:total)
  ncalls = 0
!$omp do
  do i = 1, 100
    s = next_int()
  end do
!$omp end do
  total = total + ncalls
!$omp end parallel
  write(*,'(a,i6)') 'draws in loop', total
end program user_omp_tp_rng
