module pic
  implicit none
  type particle
    real :: x, v
    integer :: cell
    logical :: alive
  end type particle
  type field
    real, pointer :: e(:) => null()
    real :: rho(8)
  end type field
contains
  elemental real function wrap(x, l)
    real, intent(in) :: x, l
    wrap = modulo(x, l)
  end function wrap
  pure integer function cell_of(x, dx)
    real, intent(in) :: x, dx
    cell_of = int(x / dx) + 1
  end function cell_of
end module pic
program fa
  use pic
  implicit none
  integer, parameter :: np = 12, nc = 8
  type(particle) :: p(np)
  type(field) :: f
  real, target :: estore(nc)
  real :: dx, l, q(nc, nc)
  integer :: i, j, step
  l = 8.0
  dx = l / nc
  forall (i = 1:np) p(i) = particle(0.6 * i + 0.1, merge(0.5, -0.25, mod(i, 3) == 0), 0, .true.)
  f%e => estore
  do step = 1, 4
    forall (i = 1:np, p(i)%alive) p(i)%cell = cell_of(wrap(p(i)%x, l), dx)
    f%rho = 0.0
    do i = 1, np
      if (p(i)%alive) f%rho(p(i)%cell) = f%rho(p(i)%cell) + 1.0
    end do
    forall (j = 1:nc) f%e(j) = 0.5 * (f%rho(modulo(j, nc) + 1) - f%rho(modulo(j - 2, nc) + 1))
    where (p%alive) p%v = p%v + 0.1 * f%e(p%cell)
    where (p%alive .and. abs(p%v) > 0.6)
      p%alive = .false.
    elsewhere (p%alive)
      p%x = wrap(p%x + p%v, l)
    end where
    write(*,'(i2,8f5.1,i3)') step, f%rho, count(p%alive)
  end do
  write(*,'(6f8.3)') p%x
  write(*,'(6f8.3)') p%v
  write(*,'(12i3)') p%cell
  forall (i = 1:nc, j = 1:nc)
    q(i, j) = real(i - j)
  end forall
  forall (i = 1:nc, j = 1:nc, i /= j)
    where (q(i, :) > 0.0) q(i, :) = q(i, :) * 0.5
  end forall
  write(*,'(8f6.2)') q(:, 1), q(1, :)
  forall (i = 2:nc) estore(i) = estore(i - 1) + f%e(i)
  write(*,'(8f6.2)') estore
end program fa
