! Grid types and procedures for a steady-state heat solver on a
! rectangular plate: Jacobi sweeps of the five-point stencil.
module heat_grid
  implicit none
  private
  integer, parameter, public :: dp = kind(1.0d0)

  type, public :: grid_t
    integer :: nx = 0, ny = 0
    real(dp) :: dx = 0.0_dp, dy = 0.0_dp
    real(dp), allocatable :: u(:,:), unew(:,:)
    logical, allocatable :: fixed(:,:)
  end type grid_t

  type, public :: solve_stats
    integer :: sweeps = 0
    real(dp) :: change = 0.0_dp
    logical :: converged = .false.
  end type solve_stats

  public :: grid_create, grid_destroy, grid_set_boundary, grid_sweep, &
            grid_solve, grid_mean, grid_report

contains

  subroutine grid_create(g, nx, ny)
    type(grid_t), intent(inout) :: g
    integer, intent(in) :: nx, ny
    integer :: i, j
    g%nx = nx
    g%ny = ny
    g%dx = 1.0_dp / real(nx - 1, dp)
    g%dy = 1.0_dp / real(ny - 1, dp)
    allocate(g%u(nx, ny), g%unew(nx, ny), g%fixed(nx, ny))
    g%u = 0.0_dp
    g%unew = 0.0_dp
    ! Boundary mask: the outer rim is held fixed.
    g%fixed = .false.
    do j = 1, ny
      do i = 1, nx
        if (i == 1 .or. i == nx .or. j == 1 .or. j == ny) g%fixed(i, j) = .true.
      end do
    end do
  end subroutine grid_create

  subroutine grid_destroy(g)
    type(grid_t), intent(inout) :: g
    if (allocated(g%u)) deallocate(g%u)
    if (allocated(g%unew)) deallocate(g%unew)
    if (allocated(g%fixed)) deallocate(g%fixed)
    g%nx = 0
    g%ny = 0
  end subroutine grid_destroy

  ! Top edge hot, the others at their own temperatures; a hot spot
  ! inside is also held fixed.
  subroutine grid_set_boundary(g, top, bottom, left, right, spot)
    type(grid_t), intent(inout) :: g
    real(dp), intent(in) :: top, bottom, left, right, spot
    integer :: ci, cj
    g%u(:, g%ny) = top
    g%u(:, 1) = bottom
    g%u(1, 2:g%ny-1) = left
    g%u(g%nx, 2:g%ny-1) = right
    ci = (g%nx + 1) / 2
    cj = (g%ny + 1) / 3
    g%fixed(ci, cj) = .true.
    g%u(ci, cj) = spot
    g%unew = g%u
  end subroutine grid_set_boundary

  ! One Jacobi sweep; returns the largest change.
  function grid_sweep(g) result(change)
    type(grid_t), intent(inout) :: g
    real(dp) :: change
    integer :: nx, ny
    real(dp) :: wx, wy
    nx = g%nx
    ny = g%ny
    wx = 1.0_dp / g%dx**2
    wy = 1.0_dp / g%dy**2
    g%unew(2:nx-1, 2:ny-1) = &
      (wx * (g%u(1:nx-2, 2:ny-1) + g%u(3:nx, 2:ny-1)) + &
       wy * (g%u(2:nx-1, 1:ny-2) + g%u(2:nx-1, 3:ny))) / (2.0_dp * (wx + wy))
    where (g%fixed) g%unew = g%u
    change = maxval(abs(g%unew - g%u))
    g%u = g%unew
  end function grid_sweep

  subroutine grid_solve(g, tol, max_sweeps, stats)
    type(grid_t), intent(inout) :: g
    real(dp), intent(in) :: tol
    integer, intent(in) :: max_sweeps
    type(solve_stats), intent(out) :: stats
    real(dp) :: change
    stats%sweeps = 0
    stats%converged = .false.
    do
      change = grid_sweep(g)
      stats%sweeps = stats%sweeps + 1
      stats%change = change
      if (change < tol) then
        stats%converged = .true.
        exit
      end if
      if (stats%sweeps >= max_sweeps) exit
    end do
  end subroutine grid_solve

  real(dp) function grid_mean(g, interior)
    type(grid_t), intent(in) :: g
    logical, intent(in) :: interior
    if (interior) then
      grid_mean = sum(g%u, mask=.not. g%fixed) / real(count(.not. g%fixed), dp)
    else
      grid_mean = sum(g%u) / real(size(g%u), dp)
    end if
  end function grid_mean

  subroutine grid_report(g, unit)
    type(grid_t), intent(in) :: g
    integer, intent(in) :: unit
    integer :: j, step
    integer :: cols(5)
    real(dp) :: row(5)
    cols = (/ 1, (g%nx + 3) / 4, (g%nx + 1) / 2, (3 * g%nx + 1) / 4, g%nx /)
    step = max(1, (g%ny - 1) / 4)
    write (unit, '(a,5(i8,1x))') '   row/col', cols
    do j = g%ny, 1, -step
      row = g%u(cols, j)
      write (unit, '(i10,1x,5(f8.4,1x))') j, row
    end do
  end subroutine grid_report

end module heat_grid
