program fem1d
  use fem_mesh
  use fem_solve
  implicit none
  type(mesh) :: m
  integer, parameter :: n = 8
  real(dp), allocatable :: kg(:,:), fg(:), u(:), band(:,:), r(:)
  real(dp) :: flux(n), mid(n), grad(n)
  logical :: interior(n+1)
  integer :: i, nint
  real(dp), allocatable :: ui(:)
  real(dp) :: packed(n+1), dx(n+1), du(n+1)

  call build_mesh(m, n, 0.0_dp, 2.0_dp, 1.5_dp)
  allocate(kg(m%nnode, m%nnode), fg(m%nnode), u(m%nnode))
  call assemble(m, 1.0_dp, kg, fg)
  write(*,'(a,f10.6)') 'trace K      =', sum((/ (kg(i,i), i = 1, m%nnode) /))
  write(*,'(a,f10.6)') 'row sums max =', maxval(abs(sum(kg, dim=2)))
  write(*,'(a,f10.6)') 'total load   =', sum(fg)
  call apply_dirichlet(kg, fg, 1, 0.0_dp)
  call apply_dirichlet(kg, fg, m%nnode, 1.0_dp)
  allocate(band(m%nnode, 3))
  band = band_of(kg)
  allocate(r(m%nnode))
  call tridiag_solve(band, fg, u)
  r = matmul(kg, u) - fg
  write(*,'(a,es10.2)') 'residual ok  =', merge(0.0_dp, maxval(abs(r)), maxval(abs(r)) < 1.0e-10_dp)
  write(*,'(a)') ' node        x            u'
  do i = 1, m%nnode
    write(*,'(i5,2f13.6)') i, m%x(i), u(i)
  end do
  ! element gradients by shifted differences
  dx = cshift(m%x, 1) - m%x
  du = cshift(u, 1) - u
  grad = du(1:n) / dx(1:n)
  flux = grad * m%el%kcoef
  mid = 0.5_dp * (m%x(1:n) + m%x(2:n+1))
  write(*,'(a)') ' elem      mid         flux'
  write(*,'(i5,2f13.6)') (i, mid(i), flux(i), i = 1, n)
  ! interior nodes packed and unpacked
  interior = .true.
  interior((/1, n+1/)) = .false.
  nint = count(interior)
  allocate(ui(nint))
  ui = pack(u, interior)
  write(*,'(a,i3,a,f10.6)') 'interior', nint, ' mean', sum(ui) / nint
  packed = unpack(ui * 2.0_dp, interior, -1.0_dp)
  write(*,'(9f7.3)') packed
  write(*,'(a,f10.6)') 'positive sum =', sum(u, mask = u > 0.25_dp)
  write(*,'(a,2i3)') 'max loc flux =', maxloc(flux), minloc(abs(flux))
  write(*,'(a,3f9.4)') 'eoshift      =', eoshift(u(2:4), shift=-1, boundary=9.0_dp)
end program fem1d
