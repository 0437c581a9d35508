! Reads plate cases from standard input and solves each.
program plate_main
  use plate_types
  use plate_solver
  implicit none
  type(plate) :: p
  type(solve_log) :: lg
  integer :: ncase, k, nx, ny, maxit, nholes, m, i1, i2, j1, j2
  real(wp) :: tol, edge(4), temp
  real(wp), allocatable :: profile(:)

  read (*, *) ncase
  do k = 1, ncase
    read (*, *) nx, ny, maxit, tol
    read (*, *) edge
    call plate_new(p, nx, ny)
    call set_edges(p, edge(1), edge(2), edge(3), edge(4))
    read (*, *) nholes
    do m = 1, nholes
      read (*, *) i1, i2, j1, j2, temp
      call cut_hole(p, i1, i2, j1, j2, temp)
    end do
    call relax(p, tol, maxit, lg)
    write (*, '(a,i2,a,i3,a,i3)') 'case', k, ': ', nx, ' x', ny
    call report(p, lg)
    allocate(profile(nx))
    profile = p%t(1:nx, (ny + 1) / 2)
    write (*, '(a,f9.4,a,i3)') ' mid-row peak', norm_inf(profile), ' at', maxloc(profile)
    deallocate(profile)
    call plate_free(p)
    write (*, '(a,l1)') ' freed ', .not. associated(p%t)
  end do
end program plate_main
