! Result bounds and lengths of module procedures that read elements of
! the module's INTEGER(8) (and INTEGER(2)) arrays, rank 1 and 2, and
! INTEGER(8) components of its structures, with other operands, through a
! USE, and from the module's own procedure.
module module_integer8_array_bounds_m
  type cfg_t
    integer(8) :: m
    integer(8) :: n
  end type
  type(cfg_t) :: cfg = cfg_t(1_8, 3_8)
  integer(8) :: big = 2_8
  integer(8) :: dims(3) = (/ 2_8, 3_8, 4_8 /)
  integer(8), save :: grid(0:1, 2)
  integer(2) :: small(2) = (/ 1_2, 5_2 /)
contains
  function r(k) result(v)
    integer, intent(in) :: k
    real :: v(dims(k))
    v = real(k)
  end function
  function q(i, j) result(v)
    integer, intent(in) :: i, j
    integer :: v(grid(i, j) + dims(3) - 4_8, small(2))
    v = i + j
  end function
  function c(k) result(s)
    integer(8), intent(in) :: k
    character(len=dims(k) * 2) :: s
    s = repeat('xy', 10)
  end function
  function p(k) result(v)
    integer, intent(in) :: k
    real :: v(cfg%n + big * k)
    v = 2.0
  end function
  subroutine inside
    print *, size(r(1)), len(c(2_8))
  end subroutine
end module

program module_integer8_array_bounds
  use module_integer8_array_bounds_m
  integer :: k
  grid = reshape((/ 1_8, 2_8, 3_8, 4_8 /), (/ 2, 2 /))
  do k = 1, 3
    print *, size(r(k)), sum(r(k))
  end do
  print *, shape(q(0, 2)), sum(q(1, 1))
  print *, len(c(3_8)), c(1_8)
  dims(2) = 7
  print *, size(r(2))
  print *, size(p(2)), sum(p(1))
  cfg%n = 10
  print *, size(p(0))
  call inside
end program
