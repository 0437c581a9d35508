! Conway's life on a torus with CSHIFT and MERGE on LOGICAL and INTEGER
! arrays, then an N-body step with pairwise distances by SPREAD and
! forces summed along a dimension.
program ua_life_nbody
  implicit none
  integer :: n, gens, g, i, np, step
  logical, allocatable :: alive(:,:)
  integer, allocatable :: nb(:,:)
  real(8), allocatable :: px(:), py(:), vx(:), vy(:), dx(:,:), dy(:,:), r3(:,:), m(:)
  real(8) :: dt, ekin, epot, e0

  read (*,*) n, gens
  allocate (alive(n,n), nb(n,n))
  alive = .false.
  ! a glider and a blinker
  alive(2,3) = .true.; alive(3,4) = .true.; alive(4,2:4) = .true.
  alive(n-3, n-4:n-2) = .true.
  do g = 1, gens
    nb = 0
    nb = nb + merge(1, 0, cshift(alive, 1, 1)) + merge(1, 0, cshift(alive, -1, 1))
    nb = nb + merge(1, 0, cshift(alive, 1, 2)) + merge(1, 0, cshift(alive, -1, 2))
    nb = nb + merge(1, 0, cshift(cshift(alive, 1, 1), 1, 2)) &
            + merge(1, 0, cshift(cshift(alive, 1, 1), -1, 2)) &
            + merge(1, 0, cshift(cshift(alive, -1, 1), 1, 2)) &
            + merge(1, 0, cshift(cshift(alive, -1, 1), -1, 2))
    alive = (alive .and. (nb == 2 .or. nb == 3)) .or. (.not. alive .and. nb == 3)
    if (mod(g, max(1, gens/4)) == 0) print '(a,i4,a,i4,a,2i4)', 'gen ', g, ' alive ', count(alive), &
         ' first ', maxloc(merge(1, 0, alive))
  end do
  do i = 1, n
    print '(40a1)', merge('#', '.', alive(i, :))
  end do

  read (*,*) np, dt
  allocate (px(np), py(np), vx(np), vy(np), dx(np,np), dy(np,np), r3(np,np), m(np))
  do i = 1, np
    px(i) = cos(6.283185307179586d0 * i / np) * (1.0d0 + 0.1d0 * i)
    py(i) = sin(6.283185307179586d0 * i / np) * (1.0d0 + 0.1d0 * i)
    vx(i) = -py(i) * 0.3d0
    vy(i) = px(i) * 0.3d0
    m(i) = 1.0d0 / i
  end do
  e0 = energy()
  print '(a,f16.10)', 'energy ', e0
  do step = 1, 100
    call accel()
    vx = vx + dt * sum(dx * spread(m, 1, np) / r3, dim=2)
    vy = vy + dt * sum(dy * spread(m, 1, np) / r3, dim=2)
    px = px + dt * vx
    py = py + dt * vy
  end do
  print '(a,f16.10)', 'energy after ', energy()
  print '(a,es12.4)', 'momentum x ', sum(m * vx)
  print '(a,2f12.6)', 'centre ', sum(m * px) / sum(m), sum(m * py) / sum(m)
contains
  subroutine accel()
    integer :: k
    dx = spread(px, 1, np) - spread(px, 2, np)
    dy = spread(py, 1, np) - spread(py, 2, np)
    r3 = (dx**2 + dy**2 + 0.01d0)**1.5d0
    forall (k = 1:np) r3(k,k) = huge(1.0d0)
  end subroutine accel
  real(8) function energy()
    integer :: a, b
    ekin = 0.5d0 * sum(m * (vx**2 + vy**2))
    epot = 0.0d0
    do a = 1, np
      do b = a + 1, np
        epot = epot - m(a) * m(b) / sqrt((px(a) - px(b))**2 + (py(a) - py(b))**2 + 0.01d0)
      end do
    end do
    energy = ekin + epot
  end function energy
end program ua_life_nbody
