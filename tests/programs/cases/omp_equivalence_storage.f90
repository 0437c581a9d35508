! EQUIVALENCE classes of a unit that holds a parallel region live in the
! unit's own storage, once: the region's outlined code shares them and
! the calls the unit makes never write over them.
subroutine omp_eq_sub(n, tot)
  implicit none
  integer :: n, tot, i
  integer :: arr(8), brr(4)
  real(8) :: d(2)
  integer :: dw(4)
  equivalence (arr(5), brr(1)), (d(1), dw(1))
  common /omp_eq_c/ cv(4)
  integer :: cv, cx(2)
  equivalence (cv(3), cx(1))
  arr = 2
  d = 0
  cv = 3
!$omp parallel do reduction(+:tot)
  do i = 1, n
    tot = tot + arr(mod(i, 8) + 1) + brr(mod(i, 4) + 1) + cx(mod(i, 2) + 1)
  end do
!$omp parallel do private(brr) reduction(+:tot)
  do i = 1, n
    brr = i
    tot = tot + brr(2)
  end do
!$omp parallel
!$omp single
  dw(1) = 0
  brr(4) = 9
  cx(2) = 11
!$omp end single
!$omp end parallel
  print *, tot, arr, d(1), cv
end subroutine
program omp_equivalence_storage
  implicit none
  integer :: t, arr(3), k(2)
  equivalence (arr(2), k(1))
  arr = 4
  t = 0
  call omp_eq_sub(10, t)
  t = 0
!$omp parallel reduction(+:t)
  t = t + k(2)
!$omp end parallel
  print *, arr, t > 0
end program
