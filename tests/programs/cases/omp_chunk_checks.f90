! A SCHEDULE chunk size known only at run time that is not positive is
! run-time message 1036 (once, however many threads), and the loop runs;
! a positive one, of INTEGER(8) too, is accepted.
program omp_chunk_checks
  implicit none
  integer :: i, s, k
  integer(8) :: k8
  s = 0
  k = 0
!$omp parallel do reduction(+:s) schedule(dynamic, k)
  do i = 1, 10
    s = s + i
  end do
  k8 = 4294967296_8
!$omp parallel do reduction(+:s) schedule(static, k8)
  do i = 1, 10
    s = s + i
  end do
  k = 3
!$omp parallel
!$omp do reduction(+:s) schedule(guided, k - 4)
  do i = 1, 10
    s = s + i
  end do
!$omp end parallel
!$omp parallel do reduction(+:s) schedule(guided, k)
  do i = 1, 10
    s = s + i
  end do
  print *, s
end program
