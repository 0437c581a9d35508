! A DO directive in a subroutine called from a region shares the loop
! among the team; the region reaches the caller's dummy arguments.
program omp_orphaned_do
  implicit none
  integer :: a(10), b(10), i
  call fill(a, 10)
  b = 0
  call scale(b, a, 10, 3)
  print '(10i5)', a
  print '(10i5)', b
end program

subroutine fill(a, n)
  implicit none
  integer :: n, a(n)
!$omp parallel
  call squares(a, n)
!$omp end parallel
end subroutine

subroutine squares(a, n)
  implicit none
  integer :: n, a(n), j
!$omp do
  do j = 1, n
    a(j) = j * j
  end do
!$omp end do
end subroutine

subroutine scale(b, a, n, f)
  implicit none
  integer :: n, f, a(n), b(n), j, offset
  offset = 100
!$omp parallel do firstprivate(offset)
  do j = 1, n
    b(j) = a(j) * f + offset
  end do
end subroutine
