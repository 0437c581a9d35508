! A particle cloud in a derived type with a POINTER array of particles:
! component sections (c%p%pos%x, c%p(2::2)%vel%x), WHERE on components,
! elemental defined operators, masked reductions and PACK of the whole array.
module particles
  implicit none
  integer, parameter :: wp = selected_real_kind(15)
  type vec3
    real(wp) :: x = 0.0_wp, y = 0.0_wp, z = 0.0_wp
  end type vec3
  type particle
    type(vec3) :: pos, vel
    real(wp) :: mass = 1.0_wp
    logical :: alive = .true.
    integer :: id = 0
  end type particle
  type cloud
    type(particle), pointer :: p(:) => null()
    real(wp), allocatable :: energy(:)
    integer :: nstep = 0
  end type cloud
  interface operator(+)
    module procedure vadd
  end interface
  interface operator(*)
    module procedure smul
  end interface
contains
  elemental function vadd(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%x + b%x; c%y = a%y + b%y; c%z = a%z + b%z
  end function vadd
  elemental function smul(s, a) result(c)
    real(wp), intent(in) :: s
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c = vec3(s * a%x, s * a%y, s * a%z)
  end function smul
  elemental real(wp) function norm2v(a)
    type(vec3), intent(in) :: a
    norm2v = sqrt(a%x**2 + a%y**2 + a%z**2)
  end function norm2v
  subroutine init_cloud(c, n)
    type(cloud), intent(inout) :: c
    integer, intent(in) :: n
    integer :: i
    allocate(c%p(n), c%energy(n))
    c%p%id = (/ (i, i = 1, n) /)
    c%p%pos%x = (/ (cos(0.5_wp * i), i = 1, n) /)
    c%p%pos%y = (/ (sin(0.5_wp * i), i = 1, n) /)
    c%p%pos%z = 0.1_wp * c%p%id
    c%p(2::2)%vel%x = 1.0_wp
    c%p(1::3)%vel%z = -0.5_wp
    c%p%mass = 1.0_wp + mod(c%p%id, 3)
  end subroutine init_cloud
  subroutine step(c, dt, box)
    type(cloud), intent(inout) :: c
    real(wp), intent(in) :: dt
    real(wp), intent(in), optional :: box
    real(wp) :: lim
    lim = 2.0_wp
    if (present(box)) lim = box
    where (c%p%alive)
      c%p%pos = c%p%pos + dt * c%p%vel
      c%p%vel%z = c%p%vel%z - dt * 9.81_wp
    end where
    where (abs(c%p%pos%x) > lim .or. c%p%pos%z < -lim)
      c%p%alive = .false.
    elsewhere (c%p%pos%z < 0.0_wp)
      c%p%vel%z = -0.8_wp * c%p%vel%z
      c%p%pos%z = -c%p%pos%z
    end where
    c%energy = 0.5_wp * c%p%mass * norm2v(c%p%vel)**2 + c%p%mass * 9.81_wp * c%p%pos%z
    where (.not. c%p%alive) c%energy = 0.0_wp
    c%nstep = c%nstep + 1
  end subroutine step
  function centre(p) result(cm)
    type(particle), intent(in) :: p(:)
    type(vec3) :: cm
    real(wp) :: mt
    mt = sum(p%mass, mask=p%alive)
    cm%x = sum(p%mass * p%pos%x, mask=p%alive) / mt
    cm%y = sum(p%mass * p%pos%y, mask=p%alive) / mt
    cm%z = sum(p%mass * p%pos%z, mask=p%alive) / mt
  end function centre
end module particles

program sim
  use particles
  implicit none
  type(cloud) :: c
  type(vec3) :: cm
  type(particle), allocatable :: snap(:)
  integer :: it, n, k(1)
  n = 11
  call init_cloud(c, n)
  write (*, '(a,3f10.5)') 'p3', c%p(3)%pos
  do it = 1, 40
    call step(c, 0.05_wp, box=1.6_wp)
    if (mod(it, 10) == 0) then
      cm = centre(c%p)
      write (*, '(i4,i4,3f10.5,f12.5)') c%nstep, count(c%p%alive), cm, sum(c%energy)
    end if
  end do
  k = maxloc(c%energy, mask=c%p%alive)
  write (*, '(a,i4,f10.5)') 'max e', c%p(k(1))%id, c%energy(k(1))
  allocate(snap(count(c%p%alive)))
  snap = pack(c%p, c%p%alive)
  write (*, '(a,20i3)') 'alive ids', snap%id
  write (*, '(a,6f9.4)') 'xs', snap(size(snap):1:-2)%pos%x
  write (*, '(a,3f10.5)') 'vsum', sum(snap%vel%x), maxval(snap%vel%z), minval(norm2v(snap%pos))
  snap(1:size(snap)-1) = snap(2:)
  write (*, '(a,20i3)') 'shift ids', snap%id
  deallocate(c%p)
end program sim
