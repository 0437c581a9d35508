! FIRSTPRIVATE of a region, a DO's own PRIVATE copy and REDUCTION inside
! it, LASTPRIVATE of SECTIONS from the thread that ran the last section.
program omp_construct_copies
  integer :: x, y, i, s, last, k
  x = 5
  y = 100
  s = 0
  k = 0
!$omp parallel firstprivate(x) num_threads(3)
  x = x + 1
!$omp do private(y) reduction(+:s)
  do i = 1, 30
    y = i + x
    s = s + y
  end do
!$omp end do
!$omp sections lastprivate(last)
!$omp section
  last = 1
!$omp section
  last = 2
!$omp end sections
!$omp single
  k = last * 10 + x
!$omp end single
!$omp end parallel
  print '(5i6)', x, y, s, last, k
end program
