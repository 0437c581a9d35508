! Module procedures whose array result bounds and CHARACTER lengths are
! DOT_PRODUCT of INTEGER dummy arrays: of two arrays, of an array and
! itself, of sections, inside an expression; the USE in the main program
! takes them and the caller sizes each result from its actuals.
module dot_bounds
  implicit none
contains
  function weighted(v, w) result(r)
    integer, intent(in) :: v(:), w(:)
    integer :: r(dot_product(v, w))
    r = 1
  end function
  function squares(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(0:dot_product(v, v) - 1)
    r = 2
  end function
  function ends(v, n) result(r)
    integer, intent(in) :: v(4), n
    integer :: r(max(dot_product(v(1:2), v(3:4)), n) + 1)
    r = 3
  end function
  function label(v, w) result(s)
    integer, intent(in) :: v(:), w(:)
    character(len=dot_product(v, w) - 1) :: s
    s = repeat('d', len(s))
  end function
end module

program module_dot_product_bounds
  use dot_bounds
  implicit none
  integer :: a(3) = (/ 1, 2, 3 /), b(3) = (/ 2, 0, 1 /), c(4) = (/ 1, 2, 3, -1 /)
  write (*, '(i4)') size(weighted(a, b))
  write (*, '(i4)') size(weighted(a, a(3:1:-1)))
  write (*, '(3i4)') lbound(squares(b)), ubound(squares(b)), sum(squares(b))
  write (*, '(2i4)') size(ends(c, 0)), size(ends(c, 5))
  write (*, '(a, i4)') label(a, b), len(label(a, b))
  write (*, '(i4)') len(label((/ 1 /), (/ 1 /)))
end program
