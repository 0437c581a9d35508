! A THREADPRIVATE COMMON block in a unit with ENTRY statements: each
! entry loads the calling thread's copy of the block and stores it back
! at its return, so each thread's count lasts from call to call through
! any entry, and COPYIN gives the master's to a region.
subroutine bump(k)
  integer :: k, n, calls
  common /tpcount/ n, calls
!$omp threadprivate(/tpcount/)
  n = n + k
  calls = calls + 1
  return
entry reset(k)
  n = k
  calls = 0
  return
entry peek(k)
  k = n * 100 + calls
end
program omp_threadprivate_entries
  integer :: n, calls, v, i
  logical :: ok
  common /tpcount/ n, calls
!$omp threadprivate(/tpcount/)
  call reset(5)
  call bump(2)
  ok = .true.
!$omp parallel private(v, i) copyin(/tpcount/) reduction(.and.:ok)
  call peek(v)
  ok = ok .and. v == 701
  call bump(3)
  do i = 1, 4
    call bump(i)
  end do
  call peek(v)
  ok = ok .and. v == 2006 .and. n == 20 .and. calls == 6
  call reset(1)
!$omp end parallel
  call peek(v)
  print '(L2, I6, 2I4)', ok, v, n, calls
end program
