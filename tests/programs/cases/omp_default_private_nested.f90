! Variables made private by a PARALLEL's DEFAULT(PRIVATE) stay the thread's
! one copy inside the DO, SECTIONS and SINGLE of the region: set before the
! construct, read or changed inside it, read after it.
program omp_default_private_nested
  implicit none
  integer :: i, k, t, u, w, s, s2, s3, its, secs, singles, q
  s = 0
  s2 = 0
  s3 = 0
  its = 0
  secs = 0
  singles = 0
!$omp parallel default(private) shared(s, s2, s3, its, secs, singles)
  k = 3
  t = 0
!$omp do reduction(+:s)
  do i = 1, 10
    s = s + k * i
    t = t + 1
  end do
!$omp end do
!$omp atomic
  its = its + t
  u = 0
!$omp sections reduction(+:s2)
!$omp section
  s2 = s2 + k
  u = u + 1
!$omp section
  s2 = s2 + 2 * k
  u = u + 10
!$omp end sections
!$omp atomic
  secs = secs + u
  w = 0
!$omp single
  s3 = k * 5
  w = 100
!$omp end single
  if (w == 100) then
!$omp atomic
    singles = singles + 1
  end if
!$omp end parallel
  print '(6(1x,i0))', s, its, s2, secs, s3, singles
  ! A DO that names the variable in its own clause makes its own copy.
  s = 0
!$omp parallel default(private) shared(s, q)
  k = 2
!$omp do private(k) reduction(+:s)
  do i = 1, 4
    k = i
    s = s + k
  end do
!$omp end do
!$omp single
  q = k
!$omp end single
!$omp end parallel
  print '(2(1x,i0))', s, q
  ! A FIRSTPRIVATE copy of the region, read in a DO.
  s = 0
  k = 5
!$omp parallel default(private) firstprivate(k) shared(s)
!$omp do reduction(+:s)
  do i = 1, 4
    s = s + k
  end do
!$omp end do
!$omp end parallel
  print '(1x,i0)', s
end program
