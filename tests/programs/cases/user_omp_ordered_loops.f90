! ORDERED loops print their iterations in order under each schedule,
! and the unordered work before each ORDERED block runs in parallel.
program user_omp_ordered_loops
  implicit none
  integer :: i, j, sq(20), log_n, log(60)

  sq = 0
!$omp parallel do ordered schedule(static, 2)
  do i = 1, 10
    sq(i) = i * i
!$omp ordered
    print '(a,i3,i5)', 'static ', i, sq(i)
!$omp end ordered
  end do
!$omp end parallel do

!$omp parallel do ordered schedule(dynamic, 3)
  do i = 10, 1, -3
!$omp ordered
    write (*, '(a,i3)') 'down ', i
!$omp end ordered
  end do

  log_n = 0
!$omp parallel
!$omp do ordered schedule(guided) private(j)
  do i = 1, 20
    j = 0
!$omp ordered
    log_n = log_n + 1
    log(log_n) = i
!$omp end ordered
  end do
!$omp end do
!$omp end parallel
  print '(20i3)', log(1:log_n)
  print *, 'in order', all(log(1:20) == (/ (i, i = 1, 20) /))

  call ordered_orphan(7)
!$omp parallel
  call ordered_orphan(5)
!$omp end parallel
end program user_omp_ordered_loops

subroutine ordered_orphan(n)
  implicit none
  integer, intent(in) :: n
  integer :: k
!$omp do ordered
  do k = 1, n
!$omp ordered
    print '(a,i2,a,i2)', 'orphan ', k, ' of ', n
!$omp end ordered
  end do
!$omp end do
end subroutine ordered_orphan
