! Jacobi relaxation of the Laplace equation on the interior of a plate;
! hole cells are held at a fixed temperature.
module plate_solver
  use plate_types
  implicit none
  private
  public :: set_edges, cut_hole, relax, report

contains

  subroutine set_edges(p, north, south, west, east)
    type(plate), intent(inout) :: p
    real(wp), intent(in) :: north, south, west, east
    p%t(:, p%ny+1) = north
    p%t(:, 0) = south
    p%t(0, 1:p%ny) = west
    p%t(p%nx+1, 1:p%ny) = east
  end subroutine set_edges

  subroutine cut_hole(p, i1, i2, j1, j2, temp)
    type(plate), intent(inout) :: p
    integer, intent(in) :: i1, i2, j1, j2
    real(wp), intent(in) :: temp
    p%hole(i1:i2, j1:j2) = .true.
    where (p%hole) p%t = temp
  end subroutine cut_hole

  subroutine relax(p, tol, maxit, log)
    type(plate), intent(inout) :: p
    real(wp), intent(in) :: tol
    integer, intent(in) :: maxit
    type(solve_log), intent(out) :: log
    real(wp), allocatable :: tn(:,:), d(:,:)
    real(wp), pointer :: inner(:,:)
    integer :: nx, ny, it
    nx = p%nx
    ny = p%ny
    allocate(tn(nx, ny), d(nx, ny))
    inner => p%t(1:nx, 1:ny)
    do it = 1, maxit
      tn = 0.25_wp * (p%t(0:nx-1, 1:ny) + p%t(2:nx+1, 1:ny) &
                    + p%t(1:nx, 0:ny-1) + p%t(1:nx, 2:ny+1))
      where (p%hole(1:nx, 1:ny))
        d = 0.0_wp
      elsewhere
        d = tn - inner
        inner = tn
      end where
      log%iters = it
      log%resid = norm_inf(d, .not. p%hole(1:nx, 1:ny))
      if (log%resid < tol) exit
    end do
    log%worst = maxloc(abs(d))
    deallocate(tn, d)
  end subroutine relax

  subroutine report(p, log)
    type(plate), intent(in) :: p
    type(solve_log), intent(in) :: log
    real(wp) :: cm(p%ny)
    integer :: j, nfree
    nfree = count(.not. p%hole(1:p%nx, 1:p%ny))
    write (*, '(a,i5,a,l1)') ' iterations', log%iters, '  converged ', log%resid < 1.0e-6_wp
    write (*, '(a,i4,a,f8.4)') ' free cells', nfree, '  h =', p%h
    write (*, '(a,f10.5)') ' mean interior', sum(p%t(1:p%nx, 1:p%ny)) / real(p%nx * p%ny, wp)
    write (*, '(a,f10.5,a,f10.5)') ' min', minval(p%t(1:p%nx, 1:p%ny)), &
        '  max', maxval(p%t(1:p%nx, 1:p%ny), mask=.not. p%hole(1:p%nx, 1:p%ny))
    cm = column_means(p%t(1:p%nx, 1:p%ny))
    write (*, '(a,6f9.4)') ' row means', cm(1:min(6, p%ny))
    do j = p%ny, 1, -max(1, p%ny / 4)
      write (*, '(i3,1x,8f8.3)') j, p%t(1:min(8, p%nx), j)
    end do
  end subroutine report
end module plate_solver
