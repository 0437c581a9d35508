module energy
  implicit none
  type particle
     real(8) :: m, v
  end type particle
contains
  real(8) function kinetic(p)
    type(particle), intent(in) :: p
    kinetic = 0.5d0 * p%m * p%v**2
  end function kinetic
  subroutine scale(p, f)
    type(particle), intent(inout) :: p
    real(8), intent(in) :: f
    p%v = p%v * f
  end subroutine scale
end module energy
program checked_structure_elements
  use energy
  implicit none
  type(particle) :: p(4)
  real(8) :: ke(4), total
  integer :: i, j
  do i = 1, 4
     p(i) = particle(real(i, 8), 1.5d0 * i)
  end do
  j = 3
  ke(j) = kinetic(p(j))
  total = kinetic(p(j - 1)) + 2 * kinetic(p(j + 1))
  print '(2f10.4)', ke(j), total
  do i = 1, 4
     ke(i) = kinetic(p(i)) - kinetic(p(5 - i))
  end do
  print '(4f10.4)', ke
  call scale(p(j), 2d0)
  print '(f10.4)', kinetic(p(j))
  j = 5
  total = kinetic(p(j))
end program checked_structure_elements
