! Array bounds and lengths that use components of named constants of
! derived type are constant, in a DIMENSION attribute and in a COMMON
! declarator: the arrays are static, may be initialised, saved and placed
! in COMMON, and a module function's result of such bounds can be USE'd.
module dimattr_consts
  implicit none
  type span
    integer :: lo, hi
  end type
  type(span), parameter :: spans(2) = (/ span(1, 4), span(-1, 1) /)
  type(span), parameter :: one = span(2, 3)
  real, dimension(spans(1)%hi) :: mv = (/ 1.5, 2.5, 3.5, 4.5 /)
  integer, dimension(spans(2)%lo:spans(2)%hi, one%hi) :: grid = 7
contains
  function tagged(x) result(r)
    integer, dimension(one%lo:one%hi), intent(in) :: x
    character(len=one%hi) :: r
    r = repeat(achar(48 + x(one%lo)), one%hi)
  end function
end module

program dimattr_component
  use dimattr_consts
  implicit none
  integer, dimension(one%lo:one%hi + 1) :: c
  integer :: d
  common /blk/ c, d(spans(2)%hi + one%lo)
  c = (/ 10, 20, 30 /)
  c(2) = 5
  d = (/ 4, 5, 6 /)
  print '(4f5.1)', mv
  print '(i3, 2(1x, i3))', size(grid), lbound(grid, 1), ubound(grid, 2)
  print '(3i4)', c
  print '(3i4)', d
  print '(a, i2)', tagged(c(2:3)), len(tagged(c(2:3)))
  call counter()
  call counter()
contains
  subroutine counter()
    integer, dimension(spans(1)%hi - one%lo), save :: hits = 0
    hits = hits + (/ 1, 2 /)
    print '(2i3)', hits
  end subroutine
end program
