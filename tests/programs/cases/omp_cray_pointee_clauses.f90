! A Cray pointee has no storage of its own to copy: it cannot be named in a
! clause that gives each thread a copy, while SHARED is accepted.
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
  print *, b, s
end program
