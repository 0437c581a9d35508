program heat_solver
  use heat_grids
  implicit none
  type(grid_t) :: g
  integer :: nx, ny, maxit, it, ncase, k
  real(dp) :: tol, res, alpha
  real(dp), allocatable :: hist(:)
  integer :: loc(2)

  read (*, *) ncase
  do k = 1, ncase
    read (*, *) nx, ny, maxit, tol, alpha
    call grid_create(g, nx, ny, alpha)
    allocate(hist(maxit))
    hist = 0.0_dp
    res = huge(1.0_dp)
    it = 0
    do while (it < maxit .and. res > tol)
      it = it + 1
      call grid_step(g)
      res = grid_residual(g)
      hist(it) = res
      g%u = g%unew
    end do
    write (*, '(a, i2, a, i5, a, l1)') 'case ', k, ': iterations ', it, ' converged ', res <= tol
    write (*, '(a, es10.2)') 'final residual below ', 10.0_dp ** ceiling(log10(res))
    call grid_report(g, 6)
    loc = maxloc(g%u(1:nx, 1:ny), mask=.not. g%fixed(1:nx, 1:ny))
    write (*, '(a, 2i4)') 'hottest free cell ', loc
    write (*, '(a, l1)') 'residual history decreasing: ', &
         all(hist(2:it) <= hist(1:it-1) + 1.0e-12_dp)
    deallocate(hist)
    call grid_destroy(g)
    write (*, '(a, l1)') 'released ', .not. allocated(g%u)
  end do
end program heat_solver
