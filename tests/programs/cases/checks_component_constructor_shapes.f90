! Shape checks (-He with -Hu) of array constructors of run-time extent
! assigned to an ALLOCATABLE component inside a function called from an
! array assignment: the function's checks use a shape record of their own,
! so the caller's statement passes; a constructor of 3 elements added to a
! 4-element array in the function: 329, serious, which ends the run.
module component_shapes_m
  implicit none
  type holder
    integer, allocatable :: v(:)
  end type
contains
  function counted(n) result(r)
    integer :: n, i
    type(holder) :: r
    allocate(r%v(n)); r%v = (/ (i, i = 1, n) /)
  end function
  function summed(n, m) result(r)
    integer :: n, m, i
    type(holder) :: r
    integer :: w(m)
    allocate(r%v(n))
    w = 10
    r%v = (/ (i, i = 1, n) /) + w
  end function
end module
program component_shapes
  use component_shapes_m
  implicit none
  type(holder) :: y(2)
  y = counted(3)
  print '(2i4)', size(y(1)%v), size(y(2)%v)
  print '(6i4)', y(1)%v, y(2)%v
  y = summed(3, 3)
  print '(6i4)', y(1)%v, y(2)%v
  y = summed(3, 4)
  print *, 'not reached'
end program
