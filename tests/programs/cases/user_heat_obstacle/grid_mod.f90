module heat_grids
  implicit none
  private
  public :: grid_t, grid_create, grid_step, grid_residual, grid_destroy, grid_report, set_edges
  integer, parameter, public :: dp = kind(1.0d0)

  type grid_t
    integer :: nx = 0, ny = 0
    real(dp) :: alpha = 0.25_dp
    real(dp), allocatable :: u(:,:), unew(:,:)
    logical, allocatable :: fixed(:,:)
  end type grid_t

contains

  subroutine grid_create(g, nx, ny, alpha)
    type(grid_t), intent(inout) :: g
    integer, intent(in) :: nx, ny
    real(dp), intent(in), optional :: alpha
    integer :: i, j
    g%nx = nx
    g%ny = ny
    if (present(alpha)) g%alpha = alpha
    allocate(g%u(0:nx+1, 0:ny+1), g%unew(0:nx+1, 0:ny+1), g%fixed(0:nx+1, 0:ny+1))
    g%u = 0.0_dp
    g%fixed = .false.
    g%fixed(0, :) = .true.
    g%fixed(nx+1, :) = .true.
    g%fixed(:, 0) = .true.
    g%fixed(:, ny+1) = .true.
    ! an interior obstacle held at a fixed value
    forall (i = 1:nx, j = 1:ny, abs(i - (nx+1)/2) <= 1 .and. abs(j - (ny+1)/2) <= 1)
      g%fixed(i, j) = .true.
    end forall
    call set_edges(g)
    g%unew = g%u
  end subroutine grid_create

  subroutine set_edges(g)
    type(grid_t), intent(inout) :: g
    integer :: j
    g%u(0, :) = 100.0_dp
    g%u(g%nx+1, :) = 0.0_dp
    do j = 0, g%ny + 1
      g%u(1:g%nx, j) = merge(50.0_dp, g%u(1:g%nx, j), j == 0 .or. j == g%ny + 1)
    end do
    where (g%fixed(1:g%nx, 1:g%ny)) g%u(1:g%nx, 1:g%ny) = 25.0_dp
  end subroutine set_edges

  subroutine grid_step(g)
    type(grid_t), intent(inout) :: g
    integer :: nx, ny
    nx = g%nx
    ny = g%ny
    g%unew(1:nx, 1:ny) = g%u(1:nx, 1:ny) + g%alpha * ( g%u(0:nx-1, 1:ny) + g%u(2:nx+1, 1:ny) &
         + g%u(1:nx, 0:ny-1) + g%u(1:nx, 2:ny+1) - 4.0_dp * g%u(1:nx, 1:ny) )
    where (g%fixed)
      g%unew = g%u
    end where
  end subroutine grid_step

  function grid_residual(g) result(r)
    type(grid_t), intent(in) :: g
    real(dp) :: r
    r = maxval(abs(g%unew - g%u), mask=.not. g%fixed)
  end function grid_residual

  subroutine grid_report(g, unit)
    type(grid_t), intent(in) :: g
    integer, intent(in) :: unit
    integer :: j, step
    step = max(1, (g%ny + 1) / 4)
    write (unit, '(a, i3, a, i3)') 'grid ', g%nx, ' x ', g%ny
    do j = 0, g%ny + 1, step
      write (unit, '(i3, 1x, 12f7.2)') j, g%u(0:g%nx+1:max(1, (g%nx+1)/5), j)
    end do
    write (unit, '(a, f8.3, a, f8.3)') 'min ', minval(g%u(1:g%nx, 1:g%ny)), '  max ', &
         maxval(g%u(1:g%nx, 1:g%ny))
    write (unit, '(a, f10.4)') 'mean interior ', sum(g%u(1:g%nx, 1:g%ny)) / (g%nx * g%ny)
    write (unit, '(a, i6)') 'cells above 50: ', count(g%u(1:g%nx, 1:g%ny) > 50.0_dp)
  end subroutine grid_report

  subroutine grid_destroy(g)
    type(grid_t), intent(inout) :: g
    if (allocated(g%u)) deallocate(g%u)
    if (allocated(g%unew)) deallocate(g%unew)
    if (allocated(g%fixed)) deallocate(g%fixed)
    g%nx = 0
    g%ny = 0
  end subroutine grid_destroy

end module heat_grids
