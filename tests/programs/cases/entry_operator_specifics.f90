! ENTRY points of module procedures as the specifics of a defined operator,
! the assignment and a generic name: their own dummies are checked.
module entops
  implicit none
  type t
    integer :: k
  end type
  interface operator(.twice.)
    module procedure tw
  end interface
  interface assignment(=)
    module procedure asg
  end interface
  interface g
    module procedure fi, fr
  end interface
contains
  function base(n) result(r)
    integer, intent(in) :: n
    integer :: r, k
    integer, intent(in) :: m
    r = n
    return
  entry tw(m) result(k)
    k = 2 * m
  end function base
  subroutine sbase(a)
    integer :: a
    type(t), intent(out) :: x
    integer, intent(in) :: i
    a = 0
    return
  entry asg(x, i)
    x%k = i * 3
  end subroutine sbase
  function fi(i) result(r)
    integer, intent(in) :: i
    integer :: r
    real :: q
    real, intent(in) :: x
    r = i + 1
    return
  entry fr(x) result(q)
    q = x * 2
  end function fi
end module entops
program entry_operator_specifics
  use entops
  implicit none
  type(t) :: v
  integer :: z
  v = 5
  call sbase(z)
  print *, .twice. 21, v%k, base(4), z
  print *, g(3), g(1.5)
end program entry_operator_specifics
