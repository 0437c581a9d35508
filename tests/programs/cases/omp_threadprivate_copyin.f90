! THREADPRIVATE COMMON with COPYIN: each thread starts from the master's
! values, increments its own copy (also through a procedure that names the
! block) and the master's copy ends one up.
program omp_threadprivate_copyin
  implicit none
  integer :: counter, bumps
  common /tally/ counter, bumps
!$omp threadprivate(/tally/)
  integer :: seen, right
  counter = 41
  bumps = 0
  seen = 0
  right = 0
!$omp parallel copyin(/tally/) reduction(+:seen, right)
  counter = counter + 1
  call bump(10)
  seen = seen + 1
  if (counter == 42 .and. bumps == 10) right = right + 1
!$omp end parallel
  print '(a, i4, i4)', ' master:', counter, bumps
  print '(a, l2)', ' every thread its own copy:', seen == right
  call bump(5)
  print '(a, i4)', ' after a call outside:', bumps
end program omp_threadprivate_copyin

subroutine bump(by)
  implicit none
  integer, intent(in) :: by
  integer :: counter, bumps
  common /tally/ counter, bumps
!$omp threadprivate(/tally/)
  bumps = bumps + by
end subroutine bump
