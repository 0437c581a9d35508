! DO loops of constant parameters whose end - start exceeds the DO
! variable's kind while the trip count fits it, serial and OpenMP DO.
program omp_do_wide_spans
  implicit none
  integer(8) :: k, c8
  integer :: i, c
  integer(1) :: j1
  c8 = 0
  do k = -5000000000000000000_8, 5000000000000000000_8, 2500000000000000000_8
    c8 = c8 + 1
  end do
  print *, c8, k
  c8 = 0
!$omp parallel do reduction(+:c8)
  do k = -5000000000000000000_8, 5000000000000000000_8, 2500000000000000000_8
    c8 = c8 + 1 + k / 100000000000000000_8
  end do
  print *, c8
  c8 = 0
!$omp parallel do reduction(+:c8) schedule(dynamic)
  do k = 5000000000000000000_8, -5000000000000000000_8, -2500000000000000000_8
    c8 = c8 + 10 + k / 1000000000000000000_8
  end do
  print *, c8
  c = 0
!$omp parallel do reduction(+:c) lastprivate(i)
  do i = -2000000000, 1500000000, 1000000000
    c = c + i / 1000000
  end do
  print *, c, i
  c = 0
!$omp parallel do reduction(+:c) schedule(static,1)
  do j1 = 100, -100, -50
    c = c + j1
  end do
  print *, c
  print *, size((/(k, k=-5000000000000000000_8, 5000000000000000000_8, 2500000000000000000_8)/))
  print *, (k / 1000000000000000000_8, k=-5000000000000000000_8, 5000000000000000000_8, 2500000000000000000_8)
end program
