! Internal functions whose array results take their bounds from the host's
! arrays: an assumed-shape dummy, an allocatable local, an explicit-shape
! local, elements of an array, and components of a derived-type dummy
! (`g%n`, `size(g%u)`, `g%k(2)`); called from the host and from a sibling
! internal procedure.
module hostb
  implicit none
  type grid
    integer :: n = 3
    integer :: k(2) = (/ 2, 4 /)
    real, allocatable :: u(:)
  end type
contains
  subroutine process(a, res)
    real, intent(in) :: a(:, :)
    real, intent(inout) :: res(:)
    real, allocatable :: work(:)
    real :: fixed(2:4)
    integer :: i
    allocate(work(size(a, 1) + 1))
    work = (/ (real(i), i = 1, size(work)) /)
    fixed = (/ 7.0, 8.0, 9.0 /)
    res = normalise(res)
    write(*,'(5f8.3)') doubled()
    write(*,'(3f8.3)') around(), sibling()
  contains
    function normalise(v) result(w)
      real, intent(in) :: v(:)
      real :: w(size(a, 2))
      w = v / maxval(v)
    end function
    function doubled() result(w)
      real :: w(size(work))
      w = 2 * work
    end function
    function around() result(w)
      real :: w(lbound(fixed, 1):ubound(fixed, 1))
      w = fixed - sum(a(:, 1))
    end function
    function sibling() result(w)
      real :: w(size(a, 2))
      w = normalise(a(1, :)) + 1
    end function
  end subroutine
  subroutine on_grid(g, m)
    type(grid), intent(in) :: g
    integer, intent(in) :: m(3)
    write(*,'(5f6.1)') twice(), byn()
    write(*,'(i3,5f6.1)') size(pick()), pick(), byelement()
  contains
    function twice() result(w)
      real :: w(size(g%u))
      w = 2 * g%u
    end function
    function byn() result(w)
      real :: w(g%n)
      w = 3
    end function
    function pick() result(w)
      real :: w(g%k(2) - g%k(1))
      w = g%u(1:size(w))
    end function
    function byelement() result(w)
      real :: w(m(2):m(3))
      w = -1
    end function
  end subroutine
end module

program host_array_result_bounds
  use hostb
  implicit none
  real :: a(4, 3), r(3)
  type(grid) :: g
  integer :: i
  a = reshape((/ (real(i), i = 1, 12) /), (/ 4, 3 /))
  r = (/ 1.0, 2.0, 4.0 /)
  call process(a, r)
  write(*,'(3f8.3)') r
  call process(a(1:2, 3:1:-1), r)
  write(*,'(3f8.3)') r
  allocate(g%u(2))
  g%u = (/ 0.5, 1.5 /)
  call on_grid(g, (/ 9, 4, 5 /))
  g%n = 1
  g%k(1) = 3
  call on_grid(g, (/ 9, 4, 4 /))
end program
