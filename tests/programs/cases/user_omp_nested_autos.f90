module smooth_ops
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine smooth_row(row, m, width)
    integer, intent(in) :: m, width
    real(dp), intent(inout) :: row(m)
    real(dp) :: tmp(m), kern(-width:width)
    integer :: i, k
    do k = -width, width
      kern(k) = real(width + 1 - abs(k), dp)
    end do
    kern = kern / sum(kern)
    tmp = row
    do i = 1 + width, m - width
      row(i) = sum(kern * tmp(i-width:i+width))
    end do
  end subroutine smooth_row

  real(dp) function row_energy(row)
    real(dp), intent(in) :: row(:)
    real(dp) :: d(size(row) - 1)
    d = row(2:) - row(:size(row)-1)
    row_energy = sum(d * d)
  end function row_energy

  subroutine process(grid, m, nrow, width, energy)
    integer, intent(in) :: m, nrow, width
    real(dp), intent(inout) :: grid(m, nrow)
    real(dp), intent(out) :: energy(nrow)
    real(dp) :: work(m)
    integer :: j
!$omp parallel do private(work)
    do j = 1, nrow
      work = grid(:, j)
      call smooth_row(work, m, width)
      call smooth_row(work, m, width)
      grid(:, j) = work
      energy(j) = row_energy(work)
    end do
!$omp end parallel do
  end subroutine process
end module smooth_ops

program user_omp_nested_autos
  use smooth_ops
  implicit none
  integer, parameter :: m = 64, nrow = 9
  real(dp) :: grid(m, nrow), energy(nrow), before(nrow)
  integer :: i, j

  do j = 1, nrow
    do i = 1, m
      grid(i, j) = real(mod(i * j, 7), dp) + merge(5.0_dp, 0.0_dp, mod(i, 16) == 0)
    end do
    before(j) = row_energy(grid(:, j))
  end do

  call process(grid, m, nrow, 2, energy)
  do j = 1, nrow
    write(*,'(i3,2f14.6)') j, before(j), energy(j)
  end do
  call process(grid, m, nrow, 3, energy)
  write(*,'(a,f16.8)') 'energy sum', sum(energy)
  write(*,'(a,4f12.6)') 'samples', grid(10,1), grid(20,3), grid(33,5), grid(60,9)
end program user_omp_nested_autos
