module grid_data
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer :: nx, ny
  real(dp), allocatable :: u(:,:), unew(:,:), f(:,:)
contains
  subroutine setup(n, m)
    integer, intent(in) :: n, m
    integer :: i, j
    nx = n
    ny = m
    allocate(u(0:nx+1,0:ny+1), unew(0:nx+1,0:ny+1), f(nx,ny))
    u = 0.0_dp
    unew = 0.0_dp
    do j = 1, ny
      do i = 1, nx
        f(i,j) = real(mod(i*7 + j*3, 5), dp) - 2.0_dp
      end do
    end do
    ! boundary values
    u(0,:) = 1.0_dp
    u(nx+1,:) = -1.0_dp
    unew(0,:) = 1.0_dp
    unew(nx+1,:) = -1.0_dp
  end subroutine setup

  subroutine sweep(h2, resid)
    real(dp), intent(in) :: h2
    real(dp), intent(out) :: resid
    integer :: i, j
    real(dp) :: d
    resid = 0.0_dp
!$omp parallel do private(i, d) reduction(max:resid)
    do j = 1, ny
      do i = 1, nx
        unew(i,j) = 0.25_dp * (u(i-1,j) + u(i+1,j) + u(i,j-1) + u(i,j+1) &
                    - h2 * f(i,j))
        d = abs(unew(i,j) - u(i,j))
        resid = max(resid, d)
      end do
    end do
!$omp end parallel do
!$omp parallel do private(i)
    do j = 1, ny
      do i = 1, nx
        u(i,j) = unew(i,j)
      end do
    end do
!$omp end parallel do
  end subroutine sweep
end module grid_data

program user_omp_jacobi_maxres
  use grid_data
  implicit none
  integer :: it, k, imax(2)
  real(dp) :: res, h, total, biggest
  real(dp) :: history(200)
  call setup(24, 17)
  h = 1.0_dp / 25.0_dp
  it = 0
  res = 1.0_dp
  do while (res > 1.0e-6_dp .and. it < 200)
    it = it + 1
    call sweep(h*h, res)
    history(it) = res
  end do
  write(*,'(a,i5)') 'iterations:', it
  do k = 1, min(it, 5)
    write(*,'(a,i3,es14.6)') 'resid', k, history(k)
  end do
  write(*,'(a,es14.6)') 'last resid', res
  biggest = 0.0_dp
!$omp parallel do reduction(max:biggest)
  do k = 1, ny
    biggest = max(biggest, maxval(abs(u(1:nx,k))))
  end do
!$omp end parallel do
  imax = maxloc(abs(u(1:nx,1:ny)))
  total = sum(u(1:nx,1:ny))
  write(*,'(a,f12.8)') 'max |u|', biggest
  write(*,'(a,2i4)') 'at', imax
  write(*,'(a,f14.8)') 'sum u', total
  write(*,'(a,2f12.8)') 'u corners', u(1,1), u(nx,ny)
  deallocate(u, unew, f)
  write(*,'(a,l2)') 'freed', .not. allocated(u)
end program user_omp_jacobi_maxres
