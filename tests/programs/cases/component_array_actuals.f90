! Whole array components as actual arguments: to assumed-shape dummies
! (rank 1 and 2, through a descriptor of the component's extents) and to
! explicit-shape dummies (by the first element, changed in place), of a
! structure, an array element's structure and a nested component.
module component_actual_procs
  implicit none
contains
  subroutine twice(v)
    integer, intent(inout) :: v(:)
    v = v * 2
  end subroutine twice

  subroutine thrice(v, n)
    integer, intent(in) :: n
    integer, intent(inout) :: v(n)
    v = v * 3
  end subroutine thrice

  subroutine show2(r)
    real, intent(in) :: r(:, :)
    print *, shape(r), r(2, 1), r(1, 2)
  end subroutine show2
end module component_actual_procs

program component_array_actuals
  use component_actual_procs
  implicit none
  type holder
    integer :: v(3)
    real :: r(2, 2)
  end type holder
  type outer
    integer :: k
    type(holder) :: h
  end type outer
  type(holder) :: h
  type(outer) :: o(2)
  h%v = (/1, 2, 3/)
  h%r = reshape((/1., 2., 3., 4./), (/2, 2/))
  call twice(h%v)
  print *, h%v
  call thrice(h%v, 3)
  print *, h%v
  call show2(h%r)
  o(1)%h = h
  o(2)%h%v = (/7, 8, 9/)
  call twice(o(2)%h%v)
  call thrice(o(1)%h%v, 3)
  print *, o(2)%h%v, o(1)%h%v
  call show2(o(1)%h%r)
end program component_array_actuals
