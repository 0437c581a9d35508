! A module whose REAL(8) ALLOCATABLE array and POINTER are declared after a
! derived-type array of 8-byte alignment: the descriptors sort as addresses
! behind the wider members, so the user's copy of the storage has no
! misaligned member and both sides reach the same places.
module shape_registry
  implicit none
  type shape
    real(8) :: xs(2) = 0.0d0
    integer :: nv = 0
    character(len=4) :: name = 'none'
  end type shape
  type(shape), save :: registry(3)
  integer, save :: nreg = 0
  real(8), allocatable, target, save :: areas(:)
  real(8), pointer, save :: largest
contains
  subroutine add(nm, x1, x2)
    character(len=*), intent(in) :: nm
    real(8), intent(in) :: x1, x2
    nreg = nreg + 1
    registry(nreg) = shape((/ x1, x2 /), 2, nm)
  end subroutine add
  subroutine measure()
    integer :: i
    allocate(areas(nreg))
    do i = 1, nreg
      areas(i) = registry(i)%xs(1) * registry(i)%xs(2)
    end do
    largest => areas(maxloc(areas, 1))
  end subroutine measure
end module shape_registry

program main
  use shape_registry
  implicit none
  integer :: i
  call add('sqre', 2.0d0, 2.0d0)
  call add('band', 8.0d0, 0.5d0)
  call add('slab', 3.0d0, 1.5d0)
  call measure()
  do i = 1, nreg
    write (*, '(a4,1x,i1,3f7.2)') registry(i)%name, registry(i)%nv, registry(i)%xs, areas(i)
  end do
  largest = largest + 0.25d0
  write (*, '(f7.2,1x,i0)') largest, size(areas)
  write (*, '(3f7.2)') areas
end program main
