! Module procedures whose array result bounds and CHARACTER lengths are
! MERGE of bound expressions by a scalar LOGICAL mask: a comparison of
! INTEGER dummies, of REAL ones, a LOGICAL dummy, a mask beside array
! sources in a reduction; the USE in the main program takes them and the
! caller sizes each result from its actuals.
module merge_bounds
  implicit none
contains
  function larger(n, m) result(r)
    integer, intent(in) :: n, m
    integer :: r(merge(n, m, n > m))
    r = 1
  end function
  function chosen(n, wide) result(r)
    integer, intent(in) :: n
    logical, intent(in) :: wide
    integer :: r(merge(2 * n, n, wide) + 1)
    r = 2
  end function
  function rounded(x, y) result(r)
    real, intent(in) :: x, y
    integer :: r(nint(merge(x, y, x <= y)))
    r = 3
  end function
  function picked(v, first) result(r)
    integer, intent(in) :: v(:)
    logical, intent(in) :: first
    integer :: r(sum(merge(v, 0, first)) + merge(1, 0, size(v) == 2))
    r = 4
  end function
  function label(n, m) result(s)
    integer, intent(in) :: n, m
    character(len=merge(n - m, m - n, n >= m)) :: s
    s = repeat('m', len(s))
  end function
end module

program module_scalar_merge_bounds
  use merge_bounds
  implicit none
  write (*, '(4i4)') size(larger(3, 5)), size(larger(7, 2)), size(larger(4, 4))
  write (*, '(4i4)') size(chosen(3, .true.)), size(chosen(3, .false.))
  write (*, '(4i4)') size(rounded(2.6, 4.0)), size(rounded(5.0, 1.4))
  write (*, '(4i4)') size(picked((/ 1, 2 /), .true.)), size(picked((/ 1, 2, 3 /), .false.))
  write (*, '(a, i4)') label(2, 6), len(label(2, 6))
  write (*, '(a, i4)') label(9, 6), len(label(9, 6))
end program
