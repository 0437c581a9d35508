! Constant expressions selecting parts of a structure-array constant that
! the language does not allow (two parts of nonzero rank) or that lie
! outside its bounds: each refused with its message.
program mc_part_errors
  implicit none
  type pair
    integer :: a, b
  end type
  type holder
    type(pair) :: p(2)
  end type
  type(holder), parameter :: hs(2) = (/ holder(pair(1, 2)), holder(pair(7, 8)) /)
  integer, parameter :: x(4) = hs%p%a
  type(pair), parameter :: y(4) = hs%p
  integer, parameter :: z(2) = hs%p(3)%a
  print *, x, y, z
end program
