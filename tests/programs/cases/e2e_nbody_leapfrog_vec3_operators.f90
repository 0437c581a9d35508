module vec3_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  type vec3
    real(wp) :: x = 0.0_wp, y = 0.0_wp, z = 0.0_wp
  end type vec3
  type body
    type(vec3) :: r, v
    real(wp) :: m
  end type body
  interface operator(+)
    module procedure vadd
  end interface
  interface operator(-)
    module procedure vsub, vneg
  end interface
  interface operator(*)
    module procedure smul, muls
  end interface
  interface operator(.dot.)
    module procedure vdot
  end interface
  interface operator(.cross.)
    module procedure vcross
  end interface
  interface norm
    module procedure vnorm
  end interface
contains
  elemental type(vec3) function vadd(a, b)
    type(vec3), intent(in) :: a, b
    vadd = vec3(a%x + b%x, a%y + b%y, a%z + b%z)
  end function vadd
  elemental type(vec3) function vsub(a, b)
    type(vec3), intent(in) :: a, b
    vsub = vec3(a%x - b%x, a%y - b%y, a%z - b%z)
  end function vsub
  elemental type(vec3) function vneg(a)
    type(vec3), intent(in) :: a
    vneg = vec3(-a%x, -a%y, -a%z)
  end function vneg
  elemental type(vec3) function smul(s, a)
    real(wp), intent(in) :: s
    type(vec3), intent(in) :: a
    smul = vec3(s*a%x, s*a%y, s*a%z)
  end function smul
  elemental type(vec3) function muls(a, s)
    type(vec3), intent(in) :: a
    real(wp), intent(in) :: s
    muls = smul(s, a)
  end function muls
  elemental real(wp) function vdot(a, b)
    type(vec3), intent(in) :: a, b
    vdot = a%x*b%x + a%y*b%y + a%z*b%z
  end function vdot
  elemental type(vec3) function vcross(a, b)
    type(vec3), intent(in) :: a, b
    vcross = vec3(a%y*b%z - a%z*b%y, a%z*b%x - a%x*b%z, a%x*b%y - a%y*b%x)
  end function vcross
  elemental real(wp) function vnorm(a)
    type(vec3), intent(in) :: a
    vnorm = sqrt(a .dot. a)
  end function vnorm

  pure function accelerations(b) result(acc)
    type(body), intent(in) :: b(:)
    type(vec3) :: acc(size(b))
    type(vec3) :: d
    integer :: i, j
    real(wp) :: r2
    acc = vec3(0.0_wp, 0.0_wp, 0.0_wp)
    do i = 1, size(b)
      do j = 1, size(b)
        if (i == j) cycle
        d = b(j)%r - b(i)%r
        r2 = (d .dot. d) + 1.0e-4_wp
        acc(i) = acc(i) + (b(j)%m / (r2*sqrt(r2))) * d
      end do
    end do
  end function accelerations

  subroutine leapfrog(b, dt, nsteps)
    type(body), intent(inout) :: b(:)
    real(wp), intent(in) :: dt
    integer, intent(in) :: nsteps
    type(vec3) :: a(size(b))
    integer :: s
    a = accelerations(b)
    do s = 1, nsteps
      b%v = b%v + (0.5_wp*dt) * a
      b%r = b%r + dt * b%v
      a = accelerations(b)
      b%v = b%v + (0.5_wp*dt) * a
    end do
  end subroutine leapfrog

  real(wp) function energy(b)
    type(body), intent(in) :: b(:)
    integer :: i, j
    energy = 0.5_wp*sum(b%m * (b%v .dot. b%v))
    do i = 1, size(b)
      do j = i + 1, size(b)
        energy = energy - b(i)%m*b(j)%m/sqrt(norm(b(i)%r - b(j)%r)**2 + 1.0e-4_wp)
      end do
    end do
  end function energy

  function momentum(b) result(p)
    type(body), intent(in) :: b(:)
    type(vec3) :: p
    integer :: i
    p = vec3(0.0_wp, 0.0_wp, 0.0_wp)
    do i = 1, size(b)
      p = p + b(i)%m * b(i)%v
    end do
  end function momentum
end module vec3_m

program nbody
  use vec3_m
  implicit none
  type(body) :: sys(4)
  type(vec3) :: p0, p1, l, e1, e2
  real(wp) :: en0, en1
  integer :: i
  sys(1) = body(vec3(0.0_wp, 0.0_wp, 0.0_wp), vec3(0.0_wp, 0.0_wp, 0.0_wp), 10.0_wp)
  sys(2) = body(vec3(1.0_wp, 0.0_wp, 0.0_wp), vec3(0.0_wp, 3.1_wp, 0.0_wp), 0.1_wp)
  sys(3) = body(vec3(0.0_wp, -2.0_wp, 0.1_wp), vec3(2.2_wp, 0.0_wp, 0.0_wp), 0.05_wp)
  sys(4) = body(vec3(-3.0_wp, 0.5_wp, 0.0_wp), vec3(0.1_wp, -1.8_wp, 0.2_wp), 0.02_wp)
  p0 = momentum(sys)
  sys%v = sys%v - (1.0_wp/sum(sys%m)) * p0
  p0 = momentum(sys)
  en0 = energy(sys)
  call leapfrog(sys, 1.0e-3_wp, 2000)
  p1 = momentum(sys)
  en1 = energy(sys)
  write (*, '(a, f12.6)') 'initial energy:', en0
  write (*, '(a, l2)') 'energy drift small:', abs((en1 - en0)/en0) < 1.0e-3_wp
  write (*, '(a, l2)') 'momentum kept:', norm(p1 - p0) < 1.0e-10_wp
  do i = 1, size(sys)
    write (*, '(i2, 3f10.4, f9.4)') i, sys(i)%r%x, sys(i)%r%y, sys(i)%r%z, norm(sys(i)%v)
  end do
  l = vec3(0.0_wp, 0.0_wp, 0.0_wp)
  do i = 1, size(sys)
    l = l + sys(i)%m * (sys(i)%r .cross. sys(i)%v)
  end do
  write (*, '(a, 3f10.5)') 'angular momentum:', l
  e1 = vec3(1.0_wp, 0.0_wp, 0.0_wp); e2 = vec3(0.0_wp, 1.0_wp, 0.0_wp)
  write (*, '(a, 3f5.1, f5.1)') 'cross/dot:', e1 .cross. e2, e1 .dot. (e1 - e2)
  write (*, '(a, 4f8.4)') 'norms:', norm(sys%r)
  write (*, '(a, f8.4)') 'max speed:', maxval(norm(sys%v))
end program nbody
