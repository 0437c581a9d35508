! Which thread runs which iteration under SCHEDULE(STATIC, chunk): chunks
! of the given size go to the threads in turn.
program omp_static_chunks
  use omp_lib
  implicit none
  integer, parameter :: n = 23
  integer :: i, owner(n), last
  integer(8) :: j
  integer :: owner8(n)
  owner = -1
!$omp parallel do schedule(static, 5)
  do i = 1, n
    owner(i) = omp_get_thread_num()
  end do
  print '(23i2)', owner
!$omp parallel do schedule(static, 1) lastprivate(last)
  do i = n, 1, -1
    owner(n + 1 - i) = omp_get_thread_num()
    last = i
  end do
  print '(23i2)', owner
  print '(a, i3)', 'last', last
!$omp parallel
!$omp do schedule(static, 3)
  do i = 1, n
    owner(i) = omp_get_thread_num()
  end do
!$omp end do nowait
!$omp do schedule(runtime)
  do j = 1_8, int(n, 8)
    owner8(j) = omp_get_thread_num()
  end do
!$omp end parallel
  print '(23i2)', owner
  print '(23i2)', owner8
!$omp parallel do schedule(static, 2) ordered
  do i = 1, 9
!$omp ordered
    write (*, '(i2)', advance='no') i
!$omp end ordered
  end do
  print *
end program
