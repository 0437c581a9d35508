! Interfaces a user must read from the module file: an adjustable
! derived-type dummy, an assumed-size dummy, array results of constant
! bounds and of an upper bound from a dummy, OPERATOR(//) on a derived
! type; and PRIVATE POINTER and ALLOCATABLE variables that only the
! module's procedures use.
module shapes
  type pt
    integer :: a, b
  end type
  interface operator(//)
    module procedure join
  end interface
  integer, pointer, private :: current => null()
  integer, allocatable, private :: store(:)
  integer, target, private :: cells(3) = (/ 10, 20, 30 /)
contains
  subroutine fill(v, n)
    integer :: n
    type(pt) :: v(n)
    integer :: i
    do i = 1, n
      v(i)%a = i
      v(i)%b = i * i
    end do
  end subroutine
  subroutine scale(w, n, k)
    integer :: n, k
    real :: w(n, *)
    w(1, 1:k) = 2 * w(1, 1:k)
  end subroutine
  function pair(k)
    integer :: k, pair(2)
    pair(1) = k
    pair(2) = -k
  end function
  function span(k, n)
    integer :: k, n
    integer :: span(0:n)
    integer :: i
    do i = 0, n
      span(i) = k * i
    end do
  end function
  function join(x, y)
    type(pt), intent(in) :: x, y
    type(pt) :: join
    join%a = x%a * 10 + y%a
    join%b = x%b * 10 + y%b
  end function
  subroutine pick(i)
    integer :: i
    current => cells(i)
    if (.not. allocated(store)) then
      allocate (store(3))
      store = 0
    end if
    store(i) = current
  end subroutine
  integer function picked()
    picked = current + sum(store)
  end function
end module
