! h reaches t through its component, but this module names t only as u.
module ua
  type t
    integer :: i = 7
  end type t
  type h
    type(t) :: x
  end type h
end module ua
module ub
  use ua, only: h
  use ua, only: u => t
end module ub
program p
  use ub, only: h, u, t
  type(u) :: a
  print '(i0)', a%i
end program p
