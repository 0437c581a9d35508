! Named constants from inquiries about variables: the numeric model of
! their type (DIGITS, HUGE, EPSILON, RANGE, PRECISION, BIT_SIZE, RADIX,
! MAXEXPONENT, MINEXPONENT, TINY) and the shape of arrays of constant
! bounds (SIZE, LBOUND, UBOUND, SHAPE), in the unit that declares them.
module grid_params
  implicit none
  real(8), dimension(0:3, 4) :: grid
  integer, parameter :: ng = size(grid), nr = size(grid, 1), lo = lbound(grid, 1)
  integer, parameter :: dig = digits(grid), rng = range(grid(1, :))
  real(8), parameter :: eps = epsilon(grid), big = huge(grid(1, 1)), small = tiny(grid)
  integer, parameter :: gshape(2) = shape(grid), hi(2) = ubound(grid)
contains
  subroutine s(a, b, n)
    integer, intent(in) :: n
    real, intent(in) :: a(10), b(n)
    integer, parameter :: na = size(a), pa = precision(a)
    real :: work(size(a) + 1), w2(size(b))
    work = 0
    w2 = 0
    print '(6i6)', na, pa, size(work), size(w2), maxexponent(b), minexponent(b(1))
  end subroutine
end module

program init_inquiry_of_variables
  use grid_params
  implicit none
  real :: a(10)
  integer(2) :: h(2)
  complex(8) :: z
  integer, parameter :: kb = bit_size(h), kr = radix(h), kh = huge(h), kp = precision(z)
  a = 1
  print '(5i6)', ng, nr, lo, dig, rng
  print '(4i6)', gshape, hi
  print '(4i8)', kb, kr, kh, kp
  print '(3es24.15)', eps, big, small
  call s(a, a(1:7), 7)
end program
