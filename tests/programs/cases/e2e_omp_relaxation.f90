! Jacobi relaxation of Laplace's equation on a rectangular plate with
! OpenMP: the sweeps are PARALLEL DOs over the columns of the 2-D grid
! with a MAX reduction of the change; the statistics afterwards are
! reductions, a histogram is counted one bin per iteration, and the
! hottest interior point is found per thread and merged in a CRITICAL
! section. Every printed value is the same whatever the team size.
module plate
  implicit none
  integer, parameter :: dp = kind(1d0)
  integer, parameter :: nx = 40, ny = 30
  real(dp) :: u(0:nx+1, 0:ny+1), v(0:nx+1, 0:ny+1)
contains
  subroutine set_boundary()
    integer :: i, j
!$omp parallel do private(i)
    do j = 0, ny + 1
      do i = 0, nx + 1
        u(i, j) = 0.0_dp
      end do
    end do
!$omp end parallel do
    do i = 0, nx + 1
      u(i, ny + 1) = 100.0_dp
    end do
    do j = 0, ny + 1
      u(0, j) = 100.0_dp * real(j, dp) / real(ny + 1, dp)
    end do
    v = u
  end subroutine set_boundary

  ! One sweep: v from the neighbours in u, then u takes v; the result is
  ! the largest change of a point.
  real(dp) function sweep() result(dmax)
    integer :: i, j
    real(dp) :: diff
    dmax = 0.0_dp
!$omp parallel do private(i, diff) reduction(max:dmax) schedule(static)
    do j = 1, ny
      do i = 1, nx
        v(i, j) = 0.25_dp * (u(i-1, j) + u(i+1, j) + u(i, j-1) + u(i, j+1))
        diff = abs(v(i, j) - u(i, j))
        dmax = max(dmax, diff)
      end do
    end do
!$omp end parallel do
!$omp parallel do private(i) schedule(static, 4)
    do j = 1, ny
      do i = 1, nx
        u(i, j) = v(i, j)
      end do
    end do
!$omp end parallel do
  end function sweep
end module plate

program e2e_omp_relaxation
  use plate
  implicit none
  integer :: i, j, it, warm, checksum, hist(0:9), bin
  integer :: hi, hj, li, lj
  real(dp) :: dmax, total, exact, umin, umax, hmax, lmax
  real(dp) :: colsum(ny)

  call set_boundary()
  do it = 1, 300
    dmax = sweep()
    if (mod(it, 60) == 0) then
      write (*, '(a, i4, a, es12.4)') 'sweep', it, '  largest change', dmax
    end if
  end do

  ! Reductions over the interior: +, MIN and MAX.
  total = 0.0_dp
  exact = 0.0_dp
  umin = huge(1.0_dp)
  umax = -huge(1.0_dp)
  warm = 0
  checksum = 0
!$omp parallel do private(i) reduction(+:total, exact, warm, checksum) &
!$omp& reduction(min:umin) reduction(max:umax)
  do j = 1, ny
    do i = 1, nx
      total = total + u(i, j)
      exact = exact + anint(u(i, j) * 64.0_dp) / 64.0_dp
      umin = min(umin, u(i, j))
      umax = max(umax, u(i, j))
      if (u(i, j) > 25.0_dp) warm = warm + 1
      checksum = checksum + mod(int(u(i, j) * 1000.0_dp), 997)
    end do
  end do
!$omp end parallel do

  ! The histogram: each bin is counted by the thread that takes it.
!$omp parallel do private(i, j) schedule(static, 1)
  do bin = 0, 9
    hist(bin) = 0
    do j = 1, ny
      do i = 1, nx
        if (min(9, int(u(i, j) / 10.0_dp)) == bin) hist(bin) = hist(bin) + 1
      end do
    end do
  end do
!$omp end parallel do
  write (*, '(a, f14.6, a, f14.6)') 'sum', total, '  rounded sum', exact
  write (*, '(a, f10.6, a, f10.6)') 'min', umin, '  max', umax
  write (*, '(a, i5, a, i8)') 'points above 25:', warm, '  checksum', checksum
  write (*, '(a, 10i5)') 'histogram', hist
  write (*, '(a, i6)') 'cells', sum(hist)

  ! Column sums, each computed by one thread.
!$omp parallel do private(i) schedule(dynamic, 3)
  do j = 1, ny
    colsum(j) = 0.0_dp
    do i = 1, nx
      colsum(j) = colsum(j) + u(i, j)
    end do
  end do
!$omp end parallel do
  write (*, '(a)') 'column sums'
  write (*, '(5f12.5)') (colsum(j), j = 1, ny, 3)

  ! The hottest point off the top row: each thread keeps its own best,
  ! the first in column order on a tie, and they merge under CRITICAL.
  hmax = -1.0_dp
  hi = 0
  hj = 0
!$omp parallel private(i, j, lmax, li, lj)
  lmax = -1.0_dp
  li = 0
  lj = 0
!$omp do schedule(dynamic, 2)
  do j = 1, ny - 1
    do i = 1, nx
      if (u(i, j) > lmax) then
        lmax = u(i, j)
        li = i
        lj = j
      end if
    end do
  end do
!$omp end do
!$omp critical (best)
  if (lmax > hmax .or. (lmax == hmax .and. lj < hj)) then
    hmax = lmax
    hi = li
    hj = lj
  end if
!$omp end critical (best)
!$omp end parallel
  write (*, '(a, 2i4, f12.6)') 'hottest below the top row at', hi, hj, hmax

  ! Temperatures along the middle row and down the middle column.
  write (*, '(a)') 'middle row'
  write (*, '(8f9.4)') (u(i, ny / 2), i = 1, nx, 5)
  write (*, '(a)') 'middle column'
  write (*, '(6f9.4)') (u(nx / 2, j), j = 1, ny, 5)
end program e2e_omp_relaxation
