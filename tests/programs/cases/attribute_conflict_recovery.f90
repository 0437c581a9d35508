! Conflicting attributes in one type declaration statement get one message
! each; the names keep their types and the attributes that do not conflict
! (dummy argument attributes first, then PARAMETER, EXTERNAL, then the rest
! as written), so their uses give no further messages.
module attribute_conflict_recovery_m
  implicit none
  type pt
    real :: x
  end type
  type hold
    real, pointer, allocatable :: c(:)
  end type
  type, public, private :: u
    integer :: k
  end type
  real, parameter, pointer :: p1 = 1.0
  real, pointer, parameter :: p2 = 2.0
  integer, parameter, save :: n1 = 3
  real, allocatable, pointer :: q(:)
  real, parameter, allocatable :: r(2) = (/ 1.0, 2.0 /)
  type(pt), parameter, target :: tp = pt(1.0)
  type(pt), allocatable, pointer :: tq(:)
  real :: arr(n1)
contains
  subroutine s(a, b, c, d, f)
    type(pt), pointer, intent(in) :: a
    real, intent(inout), parameter :: b
    integer, external, intent(in) :: c
    real, optional, save :: d(:)
    real, allocatable, external :: f
    real :: z(int(p1 + p2))
    type(u) :: v
    type(hold) :: h
    v%k = c + size(h%c)
    b = f(a%x)
    print *, a%x, b, d, tp%x, v%k, size(z), size(q), r, size(tq), arr
  end subroutine
end module
