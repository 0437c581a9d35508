! Reads plate sizes and temperatures from standard input, solves the
! steady heat equation on each plate and prints a few grid values.
program heat_main
  use heat_grid
  implicit none
  type(grid_t) :: g
  type(solve_stats) :: st
  integer :: ncase, k, nx, ny, max_sweeps, ios
  real(dp) :: tol, top, bottom, left, right, spot
  real(dp), allocatable :: prev(:,:)
  real(dp) :: sym

  read (*, *) ncase
  do k = 1, ncase
    read (*, *, iostat=ios) nx, ny, max_sweeps, tol
    if (ios /= 0) then
      write (*, '(a,i0)') 'bad case line ', k
      stop 1
    end if
    read (*, *) top, bottom, left, right, spot
    call grid_create(g, nx, ny)
    call grid_set_boundary(g, top, bottom, left, right, spot)
    call grid_solve(g, tol, max_sweeps, st)
    write (*, '(a,i0,a,i0,a,i0)') 'case ', k, ': grid ', nx, ' x ', ny
    write (*, '(a,i0,a,l1,a,es10.3)') '  sweeps ', st%sweeps, '  converged ', &
      st%converged, '  last change ', st%change
    write (*, '(a,f10.5,a,f10.5)') '  mean ', grid_mean(g, .false.), &
      '  interior mean ', grid_mean(g, .true.)
    write (*, '(a,f10.5,a,f10.5)') '  max ', maxval(g%u), '  min ', minval(g%u)
    ! A further sweep of a converged grid barely changes it.
    allocate(prev(nx, ny))
    prev = g%u
    st%change = grid_sweep(g)
    write (*, '(a,l1)') '  settled ', maxval(abs(g%u - prev)) <= tol
    ! Left/right symmetry when the side temperatures agree.
    if (left == right .and. mod(nx, 2) == 1) then
      sym = maxval(abs(g%u(1:nx, :) - g%u(nx:1:-1, :)))
      write (*, '(a,l1)') '  symmetric ', sym < 1.0e-9_dp
    end if
    call grid_report(g, 6)
    deallocate(prev)
    call grid_destroy(g)
    write (*, '(a,l1)') '  freed ', .not. allocated(g%u)
  end do
end program heat_main
