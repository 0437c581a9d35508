! Array function results of a type with an allocatable component as
! MERGE's sources, structure-constructor values and array-constructor
! items: each element keeps copies of its own.
program dt_results_owning
  implicit none
  type cell
    integer, allocatable :: v(:)
  end type cell
  type trio
    type(cell) :: a(3)
  end type trio
  type(cell) :: y(3), z(3), p(6)
  type(trio) :: u
  logical :: m(3)
  integer :: j, k
  do k = 1, 3
    allocate(y(k)%v(k))
    y(k)%v = 10 * k + (/ (j, j = 1, k) /)
  end do
  m = (/ .true., .false., .true. /)
  z = merge(cshift(y, 1), y, m)
  print *, 'merge ', (size(z(k)%v), k = 1, 3), (z(k)%v(1), k = 1, 3)
  z = merge(y, eoshift(y, 1, y(1)), m)
  print *, 'eoshift', (size(z(k)%v), k = 1, 3), (z(k)%v(1), k = 1, 3)
  u = trio(cshift(y, 1))
  print *, 'trio  ', (size(u%a(k)%v), k = 1, 3), u%a(3)%v
  p = (/ cshift(y, 1), y /)
  print *, 'items ', (size(p(k)%v), k = 1, 6), p(6)%v
  ! Copies, not shared storage (gfortran 12 shares z(1)'s with y(1) here).
  y(1)%v = -1
  print *, 'kept  ', z(1)%v, u%a(3)%v, p(3)%v
end program dt_results_owning
