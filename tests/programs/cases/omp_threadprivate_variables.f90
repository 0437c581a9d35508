! THREADPRIVATE variables (SAVEd locals: scalars, arrays of constant size,
! CHARACTER and derived-type ones, initialised or not): COPYIN gives each
! thread the master's values, each thread changes its own copy (also in a
! contained subroutine that reaches the host's), and each copy lasts from
! region to region; a function's initialised counter starts from its
! initial value in every thread.
program omp_threadprivate_variables
  type pair
    integer :: k
    real :: r
  end type
  integer :: threads, fresh, kept, tick
  integer, save :: hits
  real, save :: scale(3)
  character(len=6), save :: tag
  type(pair), save :: pr
  logical, save :: seen
!$omp threadprivate(hits, scale, tag)
!$omp threadprivate(pr, seen)
  threads = 0
  fresh = 0
  kept = 0
  hits = 10
  scale = (/ 1.0, 2.0, 3.0 /)
  tag = 'master'
  pr = pair(5, 0.25)
  seen = .false.
!$omp parallel copyin(hits, scale, tag, pr) reduction(+: threads, fresh)
  threads = threads + 1
  call bump()
  seen = .true.
  if (hits == 11 .and. scale(2) == 4.0 .and. tag == 'mastex' .and. pr%k == 6 .and. &
      pr%r == 0.5 .and. tick() == 1) fresh = fresh + 1
!$omp end parallel
  print '(i4, 3f6.1, 1x, a, i3, f6.2, 2l3)', hits, scale, tag, pr, seen, fresh == threads
!$omp parallel reduction(+: kept)
  if (hits == 11 .and. scale(3) == 6.0 .and. tag == 'mastex' .and. pr%k == 6 .and. seen .and. &
      tick() == 2) kept = kept + 1
  hits = hits + 1
!$omp end parallel
  print '(i4, 3f6.1, 1x, a, l3, i3)', hits, scale, tag, kept == threads, tick()
contains
  subroutine bump()
    hits = hits + 1
    scale = scale * 2.0
    tag(6:6) = 'x'
    pr%k = pr%k + 1
    pr%r = pr%r * 2.0
  end subroutine
end program

integer function tick()
  integer, save :: calls = 0
!$omp threadprivate(calls)
  calls = calls + 1
  tick = calls
end function
