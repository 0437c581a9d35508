! Default values of array components: a scalar fills every element, an
! array constructor gives each element its value, in every kind of object.
module shapes
  type grid
    integer :: cells(3) = 7
    real :: weights(2, 2) = 0.5
    integer :: order(4) = (/ 4, 3, 2, 1 /)
  end type
end module

program component_array_defaults
  use shapes
  type(grid) :: g
  type(grid), save :: s
  print *, g%cells
  print *, g%weights
  print *, g%order
  s%cells(2) = 0
  print *, s%cells, s%order(4)
  call fresh()
  call fresh()
contains
  subroutine fresh()
    type(grid) :: local
    print *, local%cells, local%weights(2, 2), local%order(1)
    local%cells = -1
  end subroutine
end program
