! NULL for a component that is neither POINTER nor ALLOCATABLE, and a
! NULL(MOLD) unlike its POINTER component or for an ALLOCATABLE one.
program null_component_errors
  type w
    integer :: i
  end type
  type h
    type(w) :: x
    integer :: j
    integer, pointer :: p
    integer, allocatable :: a(:)
  end type
  integer, pointer :: q, qa(:)
  real, pointer :: r
  type(h) :: v
  v = h(null(), 1, null(), null())
  v = h(w(1), null(), null(), null())
  v = h(w(1), 1, null(r), null())
  v = h(w(1), 1, null(qa), null())
  v = h(w(1), 1, null(q), null(qa))
  v = h(w(1), 1, null(q), null())
end program
