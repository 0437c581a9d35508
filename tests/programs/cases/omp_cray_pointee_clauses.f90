! A Cray pointee has no storage of its own: it cannot be named in a
! data-sharing clause (its pointer can).
program omp_cray_pointee_clauses
  real :: b(4), a(4), s
  pointer (ip, a)
  integer :: i
  ip = loc(b)
!$omp parallel do private(a)
  do i = 1, 4
    a(i) = 1.0
  end do
!$omp parallel do firstprivate(a) lastprivate(a)
  do i = 1, 4
    a(i) = 2.0
  end do
!$omp parallel do reduction(+:a)
  do i = 1, 4
    s = a(i)
  end do
!$omp parallel do shared(a)
  do i = 1, 4
    a(i) = 3.0
  end do
!$omp parallel do shared(ip)
  do i = 1, 4
    a(i) = 3.0
  end do
!$omp single
  s = 1.0
!$omp end single copyprivate(a)
  print *, b, s
end program
