! SELECT CASE of four cases (a jump table) whose cases hold parallel loops,
! and a computed GO TO past a BARRIER and a CRITICAL construct.
program omp_select_case_regions
  implicit none
  integer :: i, k, m, nt, hits
  real(8) :: x(100), sm
  do i = 1, 100
    x(i) = dble(i) * 0.5d0
  end do
  do k = 1, 5
    sm = 0
    select case (k)
    case (1)
!$omp parallel do schedule(static) reduction(+:sm)
      do i = 1, 100
        sm = sm + x(i)
      end do
    case (2)
!$omp parallel do schedule(dynamic,3) reduction(+:sm)
      do i = 1, 100
        sm = sm + 2 * x(i)
      end do
    case (3)
!$omp parallel do schedule(guided) reduction(+:sm)
      do i = 1, 100
        sm = sm + 3 * x(i)
      end do
    case (4)
!$omp parallel do schedule(static,7) reduction(+:sm)
      do i = 1, 100
        sm = sm + 4 * x(i)
      end do
    case default
      sm = -1
    end select
    print '(a,i2,f10.1)', 'case', k, sm
  end do
  hits = 0
  do k = 1, 2
    m = 0
    nt = 0
!$omp parallel reduction(+:m, nt)
    nt = nt + 1
    goto (10, 20) k
10  m = m + 1
!$omp barrier
!$omp critical
    hits = hits + 1
!$omp end critical
20  m = m + 10
!$omp end parallel
    print '(a,i2,i4)', 'goto', k, m / nt
  end do
  print '(a,l2)', 'hits', hits > 0
end program
