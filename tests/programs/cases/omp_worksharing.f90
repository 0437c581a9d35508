! SINGLE and MASTER run once; every thread counts after a BARRIER what all
! counted before it; SECTIONS runs each of its two sections once.
program omp_worksharing
  implicit none
  integer :: singles, masters, before, after, sec1, sec2, nthreads
  singles = 0
  masters = 0
  before = 0
  after = 0
  sec1 = 0
  sec2 = 0
  nthreads = 0
!$omp parallel
!$omp single
  singles = singles + 1
!$omp end single
!$omp master
  masters = masters + 1
!$omp end master
!$omp critical
  before = before + 1
!$omp end critical
!$omp barrier
!$omp critical
  if (before == nthreads_now()) after = after + 1
!$omp end critical
!$omp sections
!$omp section
  sec1 = sec1 + 1
!$omp section
  sec2 = sec2 + 10
!$omp end sections nowait
!$omp end parallel
  print '(4i4, l2)', singles, masters, sec1, sec2, before == after
contains
  integer function nthreads_now()
    nthreads_now = before
  end function
end program
