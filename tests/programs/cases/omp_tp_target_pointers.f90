! POINTERs associated with THREADPRIVATE TARGETs (a module's array, a
! section of it, a THREADPRIVATE COMMON block's member), LOC of one and a
! TARGET dummy that keeps a pointer to its actual: what is assigned
! through the pointers after the unit that associated them returns
! reaches the variable, in the master and in each thread its own, and
! lasts into the next region; a member without TARGET in the same block
! keeps its values too, and so does one assigned through a pointer in a
! unit that declares the block without TARGET. A THREADPRIVATE variable
! without TARGET is one storage in every unit: a dummy associated with it
! is at its address.
module tp_target_state
  implicit none
  integer, target, save :: tt(4) = (/ 1, 2, 3, 4 /)
  integer, save :: nt(2) = (/ 5, 6 /)
!$omp threadprivate(tt, nt)
contains
  subroutine point_at(p, q)
    integer, pointer :: p(:), q(:)
    p => tt
    q => tt(2:4)
  end subroutine
  subroutine keep(x, d)
    integer, target :: x(4)
    integer, pointer :: d(:)
    d => x
  end subroutine
  logical function at_tt(x)
    integer, target :: x
    at_tt = loc(x) == loc(tt(1))
  end function
  logical function at_nt(x)
    integer :: x
    at_nt = loc(x) == loc(nt(2))
  end function
end module

subroutine point_member(s)
  integer, pointer :: s
  integer :: cnt
  integer, target :: bn(3)
  common /tpblk/ cnt, bn
!$omp threadprivate(/tpblk/)
  s => bn(2)
  cnt = cnt + 1
end subroutine

subroutine fill_block(k)
  integer :: k
  integer :: cnt
  integer, target :: bn(3)
  common /tpblk/ cnt, bn
!$omp threadprivate(/tpblk/)
  cnt = k
  bn = (/ k, 2*k, 3*k /)
end subroutine

subroutine set_through(s, k)
  integer, pointer :: s
  integer :: k
  integer :: cnt, bn(3)
  common /tpblk/ cnt, bn
!$omp threadprivate(/tpblk/)
  cnt = cnt + 1
  s = k
end subroutine

integer function block_code()
  integer :: cnt
  integer, target :: bn(3)
  common /tpblk/ cnt, bn
!$omp threadprivate(/tpblk/)
  block_code = cnt + 10 * bn(1) + 1000 * bn(2) + 100000 * bn(3)
end function

program omp_tp_target_pointers
  use tp_target_state
  implicit none
  interface
    subroutine point_member(s)
      integer, pointer :: s
    end subroutine
    subroutine set_through(s, k)
      integer, pointer :: s
      integer :: k
    end subroutine
  end interface
  integer :: t, good, kept, threads, block_code, omp_get_thread_num
  integer, pointer :: p(:), q(:), s, d(:)
  logical :: ok
  call fill_block(7)
  call point_at(p, q)
  p(1) = 50
  q(3) = 40
  print '(4i5)', tt
  call point_member(s)
  s = 99
  print '(i10)', block_code()
  call set_through(s, 88)
  print '(i10, l2)', block_code(), at_nt(nt(2))
  call keep(tt, d)
  d(2) = 20
  print '(4i5, 2l2)', tt, at_tt(p(1)), loc(tt) == loc(d(1))
  good = 0
  threads = 0
!$omp parallel private(t, p, q, s, d, ok) copyin(tt) reduction(+: good, threads)
  t = omp_get_thread_num()
  call fill_block(t + 1)
  call point_at(p, q)
  p(1) = 100 + t
  q(3) = 200 + t
  call point_member(s)
  s = 300 + t
  call keep(tt, d)
  d(3) = 400 + t
  ok = all(tt == (/ 100 + t, 20, 400 + t, 200 + t /)) .and. at_tt(p(1)) .and. loc(tt) == loc(d(1))
  ok = ok .and. block_code() == t + 2 + 10 * (t + 1) + 1000 * (300 + t) + 100000 * (3 * t + 3)
  call set_through(s, 500 + t)
  ok = ok .and. block_code() == t + 3 + 10 * (t + 1) + 1000 * (500 + t) + 100000 * (3 * t + 3) .and. at_nt(nt(2))
  threads = threads + 1
  if (ok) good = good + 1
!$omp end parallel
  kept = 0
!$omp parallel private(t) reduction(+: kept)
  t = omp_get_thread_num()
  if (all(tt == (/ 100 + t, 20, 400 + t, 200 + t /)) .and. mod(block_code(), 1000) == t + 3 + 10 * (t + 1)) &
      kept = kept + 1
!$omp end parallel
  print '(l2, l2)', good == threads, kept == threads
  print '(4i5)', tt
  print '(i10)', block_code()
end program
