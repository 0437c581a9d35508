! Module procedures whose array result bounds and CHARACTER lengths are
! PRODUCT, MAXVAL, MINVAL and SUM of SHAPE of a dummy array: of assumed
! shape (with lower bounds), of constant bounds (its declared shape, not
! the actual's), adjustable, ALLOCATABLE; the USE in the main program
! takes them and the caller sizes each result from its actuals.
module shape_bounds
  implicit none
contains
  function flat(a) result(r)
    integer, intent(in) :: a(0:, 2:)
    integer :: r(product(shape(a)))
    r = 1
  end function
  function longest(m) result(r)
    real, intent(in) :: m(2, 5)
    integer :: r(maxval(shape(m)))
    r = 2
  end function
  function shortest(a, n, k) result(r)
    integer, intent(in) :: n, k
    integer, intent(in) :: a(n, k, 3)
    integer :: r(minval(shape(a)) + 1)
    r = 3
  end function
  function around(p) result(r)
    integer, allocatable, intent(in) :: p(:, :)
    integer :: r(sum(shape(p)))
    r = 4
  end function
  function cells(w) result(s)
    character(len=*), intent(in) :: w(:, :)
    character(len=product(shape(w)) - 1) :: s
    s = repeat('c', len(s))
  end function
end module

program module_shape_bounds
  use shape_bounds
  implicit none
  integer :: g(3, 4), t(2, 2, 3)
  integer, allocatable :: p(:, :)
  real :: big(4, 4)
  character(len=1) :: w(2, 3)
  allocate (p(2:4, 7))
  write (*, '(4i4)') size(flat(g)), size(flat(g(2:3, :))), size(flat(g(:, 1:0)))
  write (*, '(4i4)') size(longest(big))
  ! shortest: MIN(2, 2, 3) + 1, MIN(1, 4, 3) + 1, MIN(0, 4, 3) + 1 (gfortran 12 stops on it).
  write (*, '(4i4)') size(shortest(t, 2, 2)), size(shortest(g, 1, 4)), size(shortest(g, 0, 4))
  write (*, '(4i4)') size(around(p))
  write (*, '(a, i4)') cells(w), len(cells(w))
end program
