! POINTER members of a THREADPRIVATE COMMON block: COPYIN gives every
! thread the master's associations, each thread then associates (and
! allocates) its own, a subroutine declaring the block sees the calling
! thread's (through its ENTRY too), and each thread's associations last
! into the next region.
program omp_tp_pointer_members
  use omp_lib
  implicit none
  integer, target :: x(4) = (/ 1, 2, 3, 4 /), y(4) = (/ 10, 20, 30, 40 /)
  integer, target :: k = 7
  integer, pointer :: p(:), q
  integer :: n
  common /tpc/ n, p, q
!$omp threadprivate(/tpc/)
  integer :: good, threads, own, kept
  p => x
  q => k
  n = 3
  good = 0
  threads = 0
!$omp parallel copyin(/tpc/) reduction(+: good, threads)
  threads = threads + 1
  if (associated(p, x) .and. associated(q, k) .and. sum(p) == 10 .and. q == 7 .and. n == 3) good = good + 1
!$omp end parallel
  print '(l2)', good == threads
  own = 0
!$omp parallel reduction(+: own)
  if (mod(omp_get_thread_num(), 2) == 0) then
    p => x(1:2)
  else
    p => y(2:3)
  end if
  allocate(q)
  q = omp_get_thread_num()
  call check(own)
!$omp end parallel
  kept = 0
!$omp parallel reduction(+: kept)
  if (mod(omp_get_thread_num(), 2) == 0) then
    if (associated(p, x(1:2))) call probe(kept)
  else
    if (associated(p, y(2:3))) call probe(kept)
  end if
  deallocate(q)
  nullify(q)
!$omp end parallel
  print '(2l2)', own == threads, kept == threads
  print '(3i4,l2)', size(p), p, associated(q)
end program

subroutine check(own)
  use omp_lib
  implicit none
  integer :: own
  integer, pointer :: p(:), q
  integer :: n
  common /tpc/ n, p, q
!$omp threadprivate(/tpc/)
  integer :: me
  own = own + 0
  entry probe(own)
  me = omp_get_thread_num()
  if (size(p) == 2 .and. q == me) then
    if ((mod(me, 2) == 0 .and. p(1) == 1) .or. (mod(me, 2) == 1 .and. p(1) == 20)) own = own + 1
  end if
end subroutine
