! DEFAULT(NONE) asks no clause for a THREADPRIVATE variable, COMMON member
! or module variable referenced inside a construct nested in the region
! or combined with it (DO, SINGLE, CRITICAL); each thread uses its own.
module tp_dn_module
  integer, save :: m = 0
!$omp threadprivate(m)
end module

subroutine check(bad)
  use omp_lib
  use tp_dn_module
  implicit none
  integer :: bad, k, total
  integer, save :: c
  integer :: a
  common /blk/ a
!$omp threadprivate(c, /blk/)
  bad = 0
!$omp parallel default(none) shared(bad, total)
  c = omp_get_thread_num()
  a = 10 * c
  m = 100 * c
!$omp critical
  if (a /= 10 * c .or. m /= 100 * c) bad = bad + 1
!$omp end critical
!$omp single
  total = c + a + m - 111 * omp_get_thread_num()
!$omp end single
!$omp do reduction(+:bad)
  do k = 1, 8
    if (a /= 10 * c .or. m /= 100 * c) bad = bad + 1
  end do
!$omp end do
!$omp end parallel
  bad = bad + total
  total = 0
!$omp parallel do default(none) reduction(+:total)
  do k = 1, 8
    total = total + c + a / 10 + m / 100 - 3 * omp_get_thread_num()
  end do
  bad = bad + total
end subroutine

program default_none_tp_nested
  implicit none
  integer :: bad
  call check(bad)
  print *, bad
end program
