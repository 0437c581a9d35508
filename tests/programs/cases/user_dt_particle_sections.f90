! Arrays of derived types: component sections (a(:)%x, a(2:8:2)%v(1)),
! reductions and masks over components, nested types, sections passed
! to assumed-shape dummies, and WHERE on component arrays.
module particle_types
  implicit none
  type point
    real :: x, y
  end type point
  type particle
    integer :: id
    real :: mass
    type(point) :: pos
    real :: v(2)
    character(len=4) :: tag
  end type particle
contains
  subroutine shift(xs, dx)
    real, intent(inout) :: xs(:)
    real, intent(in) :: dx
    xs = xs + dx
  end subroutine shift
  real function centre(m, x)
    real, intent(in) :: m(:), x(:)
    centre = sum(m * x) / sum(m)
  end function centre
  subroutine tags(p)
    type(particle), intent(in) :: p(:)
    integer :: i
    write (*, '(a)', advance='no') 'tags:'
    do i = 1, size(p)
      write (*, '(1x,a)', advance='no') p(i)%tag
    end do
    write (*, *)
  end subroutine tags
end module particle_types

program particle_sections
  use particle_types
  implicit none
  integer, parameter :: n = 9
  type(particle) :: a(n), b(3)
  type(point) :: pts(4)
  integer :: i, heavy(1)
  real :: e(n)

  do i = 1, n
    a(i)%id = 100 + i
    a(i)%mass = real(mod(i * 7, 5) + 1)
    a(i)%pos = point(real(i), real(i * i) / 10.0)
    a(i)%v = (/ real(i) - 5.0, 0.5 * i /)
    write (a(i)%tag, '(a1,i3.3)') 'p', i
  end do
  write (*, '(a,9f5.1)') 'mass  ', a%mass
  write (*, '(a,9f5.1)') 'x     ', a(:)%pos%x
  write (*, '(a,5f5.1)') 'y odd ', a(1:n:2)%pos%y
  write (*, '(a,4f5.1)') 'vx ev ', a(2:8:2)%v(1)
  write (*, '(a,9i4)') 'id    ', a%id
  write (*, '(a,f8.3)') 'total mass', sum(a%mass)
  write (*, '(a,f8.3)') 'centre x  ', centre(a%mass, a%pos%x)
  write (*, '(a,f8.3)') 'centre y  ', centre(a(3:7)%mass, a(3:7)%pos%y)
  heavy = maxloc(a%mass)
  write (*, '(a,i0,1x,a)') 'heaviest ', a(heavy(1))%id, a(heavy(1))%tag
  write (*, '(a,i0)') 'moving left ', count(a%v(1) < 0.0)

  ! kinetic energy per particle, then component assignments
  e = 0.5 * a%mass * (a%v(1)**2 + a%v(2)**2)
  write (*, '(a,9f6.1)') 'energy', e
  where (e > 10.0) a%mass = a%mass / 2.0
  write (*, '(a,9f5.1)') 'halved', a%mass
  a(n:1:-1)%v(2) = a(1:n)%v(2)
  write (*, '(a,9f5.1)') 'vy rev', a%v(2)
  call shift(a(2:n:3)%pos%x, 10.0)
  write (*, '(a,9f5.1)') 'x shft', a%pos%x
  a%pos%y = a%pos%x
  write (*, '(a,f6.1)') 'sum y ', sum(a%pos%y)

  ! whole-structure sections
  b = a(7:9)
  b(2)%tag = 'mid '
  call tags(b)
  call tags(a(::4))
  a(1:3) = b(3:1:-1)
  write (*, '(a,9i4)') 'ids   ', a%id
  pts = a(2:5)%pos
  write (*, '(a,8f5.1)') 'pts   ', pts
  pts%y = -pts%x
  write (*, '(a,4f6.1)') 'pts y ', pts%y
  write (*, '(a,l2)') 'any mid', any(a%tag == 'mid ')
end program particle_sections
