! Periodic stencils with CSHIFT: upwind advection and diffusion on a ring,
! a 2-D periodic Laplacian, and EOSHIFT for a non-periodic edge.
program ua_cshift_periodic
  implicit none
  integer :: n, nsteps, step, i, j, n2
  real(8), allocatable :: u(:), un(:), f(:,:), lap(:,:), lap2(:,:)
  real(8) :: c, d, mass0, pi
  integer, allocatable :: ring(:)

  read (*,*) n, nsteps
  read (*,*) c, d
  pi = 4.0d0 * atan(1.0d0)
  allocate (u(n), un(n), ring(n))
  u = (/ (exp(-((real(i, 8) - n/4.0d0) / 3.0d0)**2), i = 1, n) /)
  mass0 = sum(u)
  do step = 1, nsteps
    un = u - c * (u - cshift(u, -1)) + d * (cshift(u, 1) - 2.0d0*u + cshift(u, -1))
    u = un
  end do
  print '(a,l2)', 'mass conserved ', abs(sum(u) - mass0) < 1.0d-10
  print '(a,i4)', 'peak at ', maxloc(u)
  print '(a,f14.8)', 'peak value ', maxval(u)
  print '(5f14.8)', u(1:n:n/10)

  ring = (/ (i, i = 1, n) /)
  print '(a,4i5)', 'shifts ', cshift(ring(1:4), 1), cshift(ring(1:4), -1)
  print '(a,4i5)', 'eoshift ', eoshift(ring(1:4), 1), eoshift(ring(1:4), -2, boundary=99)
  print '(a,i5)', 'big shift ', cshift(ring, 3*n + 2)

  n2 = 6
  allocate (f(n2,n2), lap(n2,n2), lap2(n2,n2))
  do j = 1, n2
    do i = 1, n2
      f(i,j) = sin(2.0d0*pi*(i-1)/n2) * cos(2.0d0*pi*(j-1)/n2)
    end do
  end do
  lap = cshift(f, 1, 1) + cshift(f, -1, 1) + cshift(f, 1, 2) + cshift(f, -1, 2) - 4.0d0*f
  do j = 1, n2
    do i = 1, n2
      lap2(i,j) = f(modulo(i, n2) + 1, j) + f(modulo(i - 2, n2) + 1, j) &
                + f(i, modulo(j, n2) + 1) + f(i, modulo(j - 2, n2) + 1) - 4.0d0*f(i,j)
    end do
  end do
  print '(a,l2)', 'cshift laplacian matches ', maxval(abs(lap - lap2)) < 1.0d-12
  ! the Fourier mode is an eigenvector: lap = lambda * f
  print '(a,f12.8)', 'eigenvalue ', sum(lap * f) / sum(f * f)
  print '(a,l2)', 'eigen check ', maxval(abs(lap - (sum(lap*f)/sum(f*f)) * f)) < 1.0d-12
  ! shift amounts per column
  print '(6i4)', cshift(reshape((/ (i, i = 1, 12) /), (/ 3, 4 /)), (/ 1, 2, 0, -1 /), 1)
  print '(6i4)', eoshift(reshape((/ (i, i = 1, 12) /), (/ 3, 4 /)), 1, 0, 2)
end program ua_cshift_periodic
