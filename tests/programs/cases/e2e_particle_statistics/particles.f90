module particle_mod
  use stats_mod, only: wp
  implicit none
  type vec3
     real(wp) :: x, y, z
  end type vec3
  type particle
     type(vec3) :: pos, vel
     real(wp) :: mass
     integer :: kind
  end type particle
  interface operator(+)
     module procedure vadd
  end interface
  interface operator(*)
     module procedure vscale
  end interface
contains
  elemental function vadd(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%x + b%x; c%y = a%y + b%y; c%z = a%z + b%z
  end function vadd
  elemental function vscale(s, a) result(c)
    real(wp), intent(in) :: s
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c = vec3(s*a%x, s*a%y, s*a%z)
  end function vscale
  elemental real(wp) function vnorm(a)
    type(vec3), intent(in) :: a
    vnorm = sqrt(a%x**2 + a%y**2 + a%z**2)
  end function vnorm
  pure real(wp) function kinetic(p)
    type(particle), intent(in) :: p
    kinetic = 0.5_wp * p%mass * vnorm(p%vel)**2
  end function kinetic
  elemental function drag(kind) result(c)
    integer, intent(in) :: kind
    real(wp) :: c
    select case (kind)
    case (1)
       c = 0.01_wp
    case (2:3)
       c = 0.05_wp
    case default
       c = 0.0_wp
    end select
  end function drag
end module particle_mod

program sim
  use stats_mod
  use particle_mod
  implicit none
  integer, parameter :: np = 24, nsteps = 200
  type(particle) :: p(np)
  type(vec3) :: g
  real(wp) :: dt, ke(np), speeds(np), t
  real(wp) :: grid(6,6)
  integer :: i, j, step, counts(5), nbounce
  type(summary_t) :: s
  character(len=10) :: kname

  forall (i = 1:np)
     p(i)%pos = vec3(real(mod(i*7, 11), wp), real(mod(i*3, 5), wp), 10.0_wp + real(i, wp) / 4)
     p(i)%vel = vec3(real(i - 12, wp) / 10, 0.5_wp * sin(real(i, wp)), 0.0_wp)
     p(i)%mass = 1.0_wp + mod(i, 4)
     p(i)%kind = mod(i, 5)
  end forall
  g = vec3(0.0_wp, 0.0_wp, -9.81_wp)
  dt = 0.005_wp
  nbounce = 0
  t = 0
  do step = 1, nsteps
     do i = 1, np
        p(i)%vel = p(i)%vel + dt * g + (-drag(p(i)%kind)) * p(i)%vel
     end do
     p%pos = p%pos + dt * p%vel
     where (p%pos%z < 0.0_wp)
        p%pos%z = -p%pos%z
        p%vel%z = -0.8_wp * p%vel%z
     end where
     nbounce = nbounce + count(p%pos%z < 0.05_wp)
     t = t + dt
  end do
  write (*, '(a,f8.3,a,i0)') 't=', t, ' near-floor events=', nbounce
  do i = 1, np
     ke(i) = kinetic(p(i))
  end do
  speeds = vnorm(p%vel)
  s = summarize(ke)
  write (*, '(a,i3,4f12.5)') 'KE', s%n, s%mean, sqrt(s%var), s%lo, s%hi
  s = summarize(speeds)
  write (*, '(a,i3,4f12.5)') 'speed', s%n, s%mean, sqrt(s%var), s%lo, s%hi
  call histogram(p%pos%z, 0.0_wp, 15.0_wp, counts)
  write (*, '(a,5i4)') 'z histogram', counts
  write (*, '(a,3f10.4)') 'clamped', clamp(p(1:3)%pos%x, 1.0_wp, 5.0_wp)
  do i = 0, 4
     select case (i)
     case (0);   kname = 'inert'
     case (1);   kname = 'light'
     case (2, 3); kname = 'heavy'
     case default; kname = 'other'
     end select
     write (*, '(i2,1x,a6,i3,f10.4)') i, kname, count(p%kind == i), &
          sum(ke, mask=p%kind == i)
  end do
  forall (i = 1:6, j = 1:6, i /= j) grid(i,j) = real(i*j, wp) / (i + j)
  forall (i = 1:6) grid(i,i) = 0
  write (*, '(6f7.3)') grid
  write (*, '(a,2i3)') 'maxloc', maxloc(grid)
  write (*, '(a,6f8.3)') 'colsum', sum(grid, dim=1)
  write (*, '(a,3f10.4)') 'p(5)', p(5)%pos
  write (*, '(a,f12.6)') 'momentum x', sum(p%mass * p%vel%x)
end program sim
