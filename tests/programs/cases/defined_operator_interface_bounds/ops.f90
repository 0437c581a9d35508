! Operators whose specifics are external functions given by interface
! bodies, with array results sized by components of the operands.
module vec_type
  implicit none
  type vec
    real :: v(4)
    integer :: n
  end type vec
end module vec_type

module vec_ops
  use vec_type
  implicit none
  interface operator(.head.)
    function head(a, k) result(r)
      use vec_type
      type(vec), intent(in) :: a
      integer, intent(in) :: k
      real :: r(min(k, a%n))
    end function head
  end interface
  interface operator(.twice.)
    function twice(a) result(r)
      use vec_type
      type(vec), intent(in) :: a
      real :: r(size(a%v))
    end function twice
  end interface
end module vec_ops
