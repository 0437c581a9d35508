! Module functions whose result bounds are SIZE, LBOUND or UBOUND of a
! dummy array (or of an array component of a derived-type dummy) along a
! dimension given by another dummy: the USE in the main program takes them
! and each call gets the extent of the dimension asked for.
module dim_bounds
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type grid
    real(dp), allocatable :: w(:,:)
    integer :: fixed(2, 5)
  end type
contains
  function mean(x, dim) result(m)
    real(dp), intent(in) :: x(:,:)
    integer, intent(in) :: dim
    real(dp) :: m(size(x, 3 - dim))
    m = sum(x, dim=dim) / size(x, dim)
  end function
  function along(g, k) result(m)
    type(grid), intent(in) :: g
    integer, intent(in) :: k
    real(dp) :: m(size(g%w, k))
    m = k
  end function
  function along_fixed(g, k) result(m)
    type(grid), intent(in) :: g
    integer, intent(in) :: k
    integer :: m(size(g%fixed, dim=k) + ubound(g%fixed, k))
    m = k
  end function
  function explicit(n, x, k) result(m)
    integer, intent(in) :: n, k
    real(dp), intent(in) :: x(0:n, 2, -1:1)
    integer :: m(size(x, k), lbound(x, k) + 2)
    m = 0
  end function
  function shifted(x, k) result(m)
    real(dp), intent(in) :: x(0:, 5:, :)
    integer, intent(in) :: k
    integer :: m(ubound(x, k) - lbound(x, dim=k) + 1)
    m = 0
  end function
end module

program module_dim_argument_bounds
  use dim_bounds
  implicit none
  type(grid) :: g
  real(dp) :: a(2, 3), x(0:3, 2, -1:1), y(4, 3, 2)
  integer :: i, k
  a = reshape((/ (real(i, dp), i = 1, 6) /), (/ 2, 3 /))
  write(*,'(3f8.3)') mean(a, 1)
  write(*,'(2f8.3)') mean(a, dim=2)
  allocate(g%w(3, 7))
  g%w = 0; g%fixed = 0; x = 0; y = 0
  write(*,'(2i4)') size(along(g, 1)), size(along(g, 2))
  write(*,'(2i4)') size(along_fixed(g, 1)), size(along_fixed(g, 2))
  do k = 1, 3
    write(*,'(3i4)') size(explicit(3, x, k), 1), size(explicit(3, x, k), 2), size(shifted(y, k))
  end do
end program
