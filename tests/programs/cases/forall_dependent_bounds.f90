! Inside FORALL the subscripts, triplet bounds and substring bounds of the
! variable are taken for every index value before any store, also when
! they read the variable: intrinsic assignments of scalar and array right
! sides (of run-time and constant shape) and defined assignments.
module fdbm
  type t
    integer :: v
  end type
  interface assignment(=)
    module procedure set, setc
  end interface
contains
  elemental subroutine setc(a, k)
    character(len=*), intent(out) :: a
    integer, intent(in) :: k
    a = repeat(achar(48 + k), len(a))
  end subroutine
  elemental subroutine set(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine
end module
program forall_dependent_bounds
  use fdbm
  integer :: z(2, 3), i, j
  type(t) :: y(2, 3)
  character(len=6) :: c(3)
  z = 0
  z(1, 1) = 2
  forall (i = 1:2) z(i, 1:z(1, 1)) = i + 4
  print '(a, 3i3)', ('scalar  ', z(i, :), i = 1, 2)
  z = 0
  z(1, 1) = 2
  forall (i = 1:2) z(i, 1:z(1, 1)) = z(3 - i, 2:3) + i
  print '(a, 3i3)', ('array   ', z(i, :), i = 1, 2)
  z = 0
  z(1, 3) = 1
  forall (i = 1:2) z(i * z(1, 3), 2:3) = 7 * i
  print '(a, 3i3)', ('subscript', z(i, :), i = 1, 2)
  z = 0
  z(1, 1) = 3
  forall (i = 1:2) z(i, z(1, 1):1:-1) = (/1, 2, 3/) * i
  print '(a, 3i3)', ('reversed', z(i, :), i = 1, 2)
  y%v = 0
  y(1, 1)%v = 2
  forall (i = 1:2) y(i, 1:y(1, 1)%v) = i
  print '(a, 3i3)', ('defined ', (y(i, j)%v, j = 1, 3), i = 1, 2)
  c = (/'3bcdef', 'uvwxyz', 'qqqqqq'/)
  forall (i = 1:2) c(i)(1:ichar(c(1)(1:1)) - 48) = '*'
  print '(a)', c
  c = (/'3bcdef', 'uvwxyz', 'qqqqqq'/)
  forall (i = 1:2) c(i)(1:ichar(c(1)(1:1)) - 48) = i
  print '(a)', c
end program
