! Loops the optimizer transforms inside parallel DOs: long straight
! loops, invariant loads, unrolled sums and a SAVEd counter updated under
! CRITICAL; sums of integers held in REAL(8) are exact.
module opt_data
  implicit none
  integer, parameter :: n = 2048
  real(8) :: x(n), y(n)
  integer :: ncalls = 0
contains
  subroutine axpy_block(a, lo, hi)
    real(8), intent(in) :: a
    integer, intent(in) :: lo, hi
    integer :: i
    do i = lo, hi
      y(i) = y(i) + a * x(i)
    end do
!$omp critical (calls)
    ncalls = ncalls + 1
!$omp end critical (calls)
  end subroutine axpy_block
end module opt_data

program user_omp_opt_loops
  use opt_data
  implicit none
  integer :: i, j, blk, isum
  real(8) :: s, s2, a

  do i = 1, n
    x(i) = dble(mod(i, 13))
    y(i) = dble(i)
  end do
  a = 3d0
  s = 0d0; s2 = 0d0
!$omp parallel do reduction(+:s, s2) schedule(static, 64)
  do i = 1, n
    s = s + x(i) * a
    s2 = s2 + x(i) * x(i)
  end do
  print '(a,2f14.1)', 'sums ', s, s2

  blk = 256
!$omp parallel do schedule(dynamic, 1)
  do j = 1, n / blk
    call axpy_block(2d0, (j - 1) * blk + 1, j * blk)
  end do
  print '(a,f14.1,i6)', 'axpy ', sum(y), ncalls

  isum = 0
!$omp parallel do reduction(+:isum) private(j)
  do i = 1, 64
    do j = 1, 32
      isum = isum + iand(i * j, 255)
    end do
  end do
  print *, 'iand sum', isum

!$omp parallel do
  do i = 2, n - 1
    x(i) = y(i - 1) + y(i + 1) - 2d0 * y(i)
  end do
  print '(a,f14.1)', 'laplace ', sum(x(2:n-1))
end program user_omp_opt_loops
