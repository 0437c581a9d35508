! Jacobi iteration for the steady heat equation on a plate with a hot edge
! and a cold square hole; sizes and tolerance are read from standard input.
program ua_heat_jacobi
  implicit none
  integer :: nx, ny, maxit, it, i, j, nhole
  real(8) :: tol, diff, hot, total
  real(8), allocatable :: u(:,:), unew(:,:)
  logical, allocatable :: fixed(:,:)
  real(8), allocatable :: rowmean(:)

  read (*,*) nx, ny
  read (*,*) tol, maxit
  read (*,*) hot
  allocate (u(0:nx+1, 0:ny+1), unew(0:nx+1, 0:ny+1), fixed(0:nx+1, 0:ny+1))
  allocate (rowmean(ny))

  u = 0.0d0
  fixed = .false.
  fixed(0,:) = .true.
  fixed(nx+1,:) = .true.
  fixed(:,0) = .true.
  fixed(:,ny+1) = .true.
  ! a cold hole in the middle
  fixed(nx/2-1:nx/2+1, ny/2-1:ny/2+1) = .true.
  nhole = count(fixed(1:nx,1:ny))
  where (fixed) u = 0.0d0
  u(0,:) = hot
  u(:,ny+1) = 0.5d0 * hot

  unew = u
  do it = 1, maxit
    unew(1:nx,1:ny) = 0.25d0 * (u(0:nx-1,1:ny) + u(2:nx+1,1:ny) &
                              + u(1:nx,0:ny-1) + u(1:nx,2:ny+1))
    where (fixed) unew = u
    diff = maxval(abs(unew - u))
    u = unew
    if (diff < tol) exit
  end do
  if (it > maxit) then
    print '(a,i6)', 'no convergence after ', maxit
  else
    print '(a,i6)', 'converged at iteration ', it
  end if
  print '(a,i4)', 'fixed interior points ', nhole

  total = sum(u(1:nx,1:ny), mask=.not.fixed(1:nx,1:ny))
  print '(a,f14.6)', 'interior sum ', total
  do j = 1, ny
    rowmean(j) = sum(u(1:nx,j)) / nx
  end do
  print '(a)', 'column means:'
  print '(5f12.6)', rowmean
  print '(a,f12.6,a,f12.6)', 'max ', maxval(u(1:nx,1:ny)), ' min ', &
       minval(u(1:nx,1:ny), mask=.not.fixed(1:nx,1:ny))
  print '(a,2i4)', 'argmax ', maxloc(u(1:nx,1:ny))
  ! symmetric probe: temperatures along the middle row
  i = (nx+1)/2
  print '(6f10.5)', (u(i,j), j = 1, ny, max(1, ny/6))
  deallocate (u, unew, fixed, rowmean)
end program ua_heat_jacobi
