module part_mod
  implicit none
  type particle
    real :: pos(2)
    real :: mass
    integer :: id
  end type particle
  type cell
    integer :: n = 0
    type(particle), pointer :: members(:) => null()
    type(cell), pointer :: nbr => null()
  end type cell
contains
  subroutine fill(ps)
    type(particle), intent(out) :: ps(:)
    integer :: i
    do i = 1, size(ps)
      ps(i)%pos = (/ real(i), real(2*i) /)
      ps(i)%mass = 0.5 * i
      ps(i)%id = 100 + i
    end do
  end subroutine fill
  real function total_mass(ps)
    type(particle), intent(in) :: ps(:)
    total_mass = sum(ps%mass)
  end function total_mass
  subroutine shift(ps, d)
    type(particle), intent(inout) :: ps(:)
    real, intent(in) :: d(2)
    integer :: i
    do i = 1, size(ps)
      ps(i)%pos = ps(i)%pos + d
    end do
  end subroutine shift
end module part_mod

program user_ptr_deriv_arrays
  use part_mod
  implicit none
  type(particle), target :: all(8)
  type(particle), pointer :: sel(:), one
  real, pointer :: masses(:), xs(:)
  integer, pointer :: ids(:)
  type(cell), target :: c1, c2
  type(cell), pointer :: cp
  integer :: i
  call fill(all)
  sel => all(2::3)
  write(*,'(a,3i5)') 'sel ids', sel%id
  write(*,'(a,f8.2)') 'sel mass', total_mass(sel)
  masses => all%mass
  write(*,'(a,8f5.1)') 'masses', masses
  masses(8) = 9.0
  write(*,'(a,f5.1)') 'all(8)%mass', all(8)%mass
  xs => all(1:4)%pos(1)
  write(*,'(a,4f5.1)') 'xs', xs
  ids => sel%id
  ids = -ids
  write(*,'(a,8i5)') 'ids', all%id
  call shift(sel, (/ 10.0, 20.0 /))
  do i = 1, 8
    write(*,'(i5,3f7.2)') all(i)%id, all(i)%pos, all(i)%mass
  end do
  one => sel(2)
  write(*,'(a,l2,l2)') 'one', associated(one, all(5)), associated(one, all(4))
  c1 = cell(3, all(1:3), null())
  c2%n = 2
  c2%members => all(7:8)
  c1%nbr => c2
  c2%nbr => c1
  cp => c1
  do i = 1, 4
    write(*,'(a,i2,a,3i5)') 'cell n=', cp%n, ' ids', cp%members%id
    cp => cp%nbr
  end do
  write(*,'(a,l2,l2)') 'ring', associated(cp, c1), associated(c1%nbr%nbr, c1)
  c2%members(1)%mass = -1.0
  write(*,'(a,f5.1)') 'all7', all(7)%mass
  write(*,'(a,f8.2)') 'cell mass', total_mass(c1%members) + total_mass(c1%nbr%members)
  allocate(c2%members(3))
  call fill(c2%members)
  write(*,'(a,3i5)') 'new', c2%members%id
  write(*,'(a,l2)') 'still', associated(c1%members, all(1:3))
  deallocate(c2%members)
end program user_ptr_deriv_arrays
