! THREADPRIVATE COMMON blocks a module declares: the units that use the
! module (directly or through another module) keep a copy per thread,
! COPYIN of a member and of a POINTER member copies the master's value or
! association, and COPYPRIVATE gives every thread one thread's value.
module tp_blocks
  implicit none
  integer :: a, b(3)
  real(8) :: r
  character(len=4) :: s
  integer, pointer :: p(:)
  common /blk/ a, b, r, s
  common /pb/ p
!$omp threadprivate(/blk/, /pb/)
end module

module tp_users
  use tp_blocks
contains
  subroutine in_other(res)
    use omp_lib
    integer :: res(0:7)
    res = -1
!$omp parallel copyin(a, s)
    res(omp_get_thread_num()) = a + len_trim(s)
!$omp end parallel
  end subroutine
end module

program module_tp_common
  use omp_lib
  use tp_users
  implicit none
  integer :: res(0:7), n, bad, tn
  integer, target :: t(3)
  n = omp_get_max_threads()
  bad = 0
!$omp parallel private(tn) reduction(+:bad)
  tn = omp_get_thread_num()
  a = tn + 1
  b = -tn
!$omp barrier
  if (a /= tn + 1 .or. any(b /= -tn)) bad = bad + 1
!$omp end parallel
  print *, 'own copies', bad
  a = 5
  s = 'xy'
  r = 0
  call in_other(res)
  print *, 'copyin', all(res(0:n-1) == 7)
  t = (/ 4, 5, 6 /)
  p => t
  bad = 0
!$omp parallel copyin(p, r) private(tn) reduction(+:bad)
  tn = omp_get_thread_num()
  if (sum(p) /= 15) bad = bad + 1
  r = r + tn
!$omp barrier
  if (r /= tn) bad = bad + 100
  if (tn > 0) nullify(p)
!$omp barrier
  if (tn == 0 .and. .not. associated(p)) bad = bad + 1000
!$omp end parallel
  print *, 'pointer copyin', bad, associated(p)
!$omp parallel
!$omp single
  a = 77
!$omp end single copyprivate(a)
  res(omp_get_thread_num()) = a
!$omp end parallel
  print *, 'copyprivate', all(res(0:n-1) == 77)
end program
