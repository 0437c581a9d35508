! The FUNCTION statement names a type the function defines itself, while
! its host has a variable of that name.
module prefix_type_hides_host_entity_m
  implicit none
  integer :: vec = 3
  type pt
    integer :: a
  end type
contains
  type(pt) function mk(i)
    integer :: i
    mk%a = i + vec
  end function
  type(vec) function own(i)
    type vec
      integer :: b
    end type
    integer :: i
    own%b = i * 2
  end function
  integer function twice(i)
    integer :: i
    type(pt) :: q
    q = mk(i)
    twice = own_b(i) + q%a
  end function
  integer function own_b(i)
    integer :: i
    own_b = i * 2 + vec
  end function
end module

program prefix_type_hides_host_entity
  use prefix_type_hides_host_entity_m
  implicit none
  real :: node = 1.5
  type(pt) :: q
  q = mk(4)
  print *, q%a, twice(5), inner(2), vec
contains
  type(node) function mkn(i)
    type node
      integer :: v
      type(node), pointer :: next => null()
    end type
    integer :: i
    mkn%v = i
    nullify(mkn%next)
  end function
  integer function inner(i)
    integer :: i
    inner = i + int(node * 2)
  end function
end program
