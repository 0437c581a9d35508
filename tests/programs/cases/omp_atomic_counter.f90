! ATOMIC updates of shared counters over 1000 iterations.
program omp_atomic_counter
  implicit none
  integer :: i, counter
  real(8) :: total
  counter = 0
  total = 0d0
!$omp parallel do
  do i = 1, 1000
!$omp atomic
    counter = counter + 1
!$omp atomic
    total = total + 0.5d0 * i
  end do
!$omp end parallel do
  print '(i6, f12.1)', counter, total
end program
