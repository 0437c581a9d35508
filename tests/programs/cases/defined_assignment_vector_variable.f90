! A defined assignment whose variable has a vector subscript cannot define
! it (2523), outside and inside FORALL and WHERE; before, the calls
! defined a copy and the variable kept its values.
module davdef
  implicit none
  type t
    integer :: v
  end type t
  interface assignment(=)
    module procedure set
  end interface
contains
  elemental subroutine set(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine set
end module davdef
program vector_variable_assignment
  use davdef
  implicit none
  type(t) :: z(2, 4)
  integer :: i, v(2)
  z%v = 1
  v = (/ 4, 2 /)
  z(1, v) = 7
  z(1, :) = z(2, :)%v
  forall (i = 1:2) z(i, v) = z(3 - i, v - 1)%v
  where (v > 2) z(2, v) = 5
  print *, z%v
end program vector_variable_assignment
