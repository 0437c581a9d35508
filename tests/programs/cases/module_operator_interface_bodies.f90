! Operators and the assignment of a module whose specifics are interface
! bodies of external procedures, reached by USE (with and without ONLY).
integer function join_ints(a, b)
  integer, intent(in) :: a, b
  join_ints = a * 1000 + b
end function

function shift_all(a, b) result(r)
  real, intent(in) :: a(:), b
  real :: r(size(a))
  r = a + b
end function

function glue(a, b) result(r)
  real, intent(in) :: a(:), b(2)
  real :: r(size(a) + 2)
  r(:size(a)) = a
  r(size(a) + 1:) = b
end function

subroutine set_flags(a, b)
  integer, intent(out) :: a(:)
  logical, intent(in) :: b
  a = merge(1, 0, b)
end subroutine

module ext_ops
  implicit none
  interface operator(.op.)
    integer function join_ints(a, b)
      integer, intent(in) :: a, b
    end function
    function shift_all(a, b) result(r)
      real, intent(in) :: a(:), b
      real :: r(size(a))
    end function
  end interface
  interface operator(//)
    function glue(a, b) result(r)
      real, intent(in) :: a(:), b(2)
      real :: r(size(a) + 2)
    end function
  end interface
  interface assignment(=)
    subroutine set_flags(a, b)
      integer, intent(out) :: a(:)
      logical, intent(in) :: b
    end subroutine
  end interface
end module

subroutine only_user()
  use ext_ops, only: operator(.op.), assignment(=)
  implicit none
  integer :: k(3)
  k = .false.
  print *, k, 7 .op. 8
end subroutine

program operator_bodies
  use ext_ops
  implicit none
  real :: v(3) = (/ 1., 2., 3. /)
  integer :: k(4)
  print *, 3 .op. 4, v .op. 0.5
  print *, v(3:2:-1) // (/ 8., 9. /)
  k = .true.
  print *, k
  call only_user()
end program
