! Undefined-value checks (-Hu) of structures of types with default
! initialisation beyond scalar locals: arrays, structures with an array
! component of such a type, SAVEd locals and module variables (both
! filled once a run) keep their defaults and have the other components
! undefined until they are set; a component's own initial value is kept.
! A SAVEd structure is filled at the first entry that runs only.
module hu_default_arrays
  implicit none
  type cell
    integer :: tag = 7
    real :: val
  end type cell
  type box
    type(cell) :: cells(2)
    integer :: n
  end type box
  type(cell), save :: table(3)
end module hu_default_arrays

subroutine locals(first)
  use hu_default_arrays
  implicit none
  logical, intent(in) :: first
  type holder
    type(cell) :: given = cell(3, 0.5)
    real :: w
  end type holder
  type(cell) :: row(3)
  type(holder) :: h
  type(box) :: b
  type(cell), save :: kept
  integer :: k
  k = 0
  print *, row(3)%tag, b%cells(2)%tag, h%given%tag, h%given%val, kept%tag
  if (first) then
    if (row(2)%val > 0.0) k = 1
    if (b%cells(2)%val > 0.0) k = 2
    if (kept%val > 0.0) k = 3
    if (h%w > 0.0) k = 6
  end if
  kept%val = 1.0
  print *, kept%val
end subroutine locals

subroutine setter(x)
  use hu_default_arrays
  implicit none
  real, intent(in) :: x
  type(cell), save :: stored
  stored%val = x
  return
entry getter()
  print *, stored%val, stored%tag
end subroutine setter

program checks_undefined_default_arrays
  use hu_default_arrays
  implicit none
  integer :: k
  call locals(.true.)
  call locals(.false.)
  call setter(2.5)
  call getter()
  table(1)%val = 4.0
  print *, table(1)%val, table(3)%tag
  k = 0
  if (table(2)%val > 0.0) k = 4
end program checks_undefined_default_arrays
