! Module procedures whose array result bounds and CHARACTER lengths are
! SIZE of sections of dummy arrays (triplets with parts left out, strides,
! a column, a vector subscript, sections of assumed-size and adjustable
! dummies) and of PACK of a dummy array by a mask; the USE in the main
! program takes them and the caller sizes each result from its actuals.
module section_sizes
  implicit none
contains
  function tail(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(size(v(2:)))
    r = v(2:)
  end function
  function odd(v, n) result(r)
    integer, intent(in) :: v(:), n
    integer :: r(size(v(1:n:2)))
    r = v(1:n:2)
  end function
  function column(m) result(r)
    real, intent(in) :: m(:, :)
    integer :: r(size(m(:, 1)))
    r = 3
  end function
  function backwards(v, n) result(r)
    integer, intent(in) :: v(*), n
    integer :: r(0:size(v(n:1:-1)))
    r = 4
  end function
  function plane(w, m, n) result(r)
    integer, intent(in) :: m, n, w(m, n)
    integer :: r(size(w(2:m, 2)) + size(w(1, 1:3)))
    r = 5
  end function
  function strip(w, n) result(r)
    integer, intent(in) :: n, w(3, *)
    integer :: r(size(w(2:3, 1:n)))
    r = 5
  end function
  function picked(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(size(v((/ 1, 3, 3 /))))
    r = 6
  end function
  function positive(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(size(pack(v, v > 0)))
    r = pack(v, v > 0)
  end function
  function kept(x, mask) result(r)
    real, intent(in) :: x(:)
    logical, intent(in) :: mask(:)
    integer :: r(size(pack(x, mask)) + sum(pack(nint(x * 4), x > 0.5)))
    r = 7
  end function
  function words(w) result(s)
    character(len=*), intent(in) :: w(:)
    character(len=size(w(2:)) + size(pack(w, w /= ' '))) :: s
    s = repeat('w', len(s))
  end function
end module

program module_section_size_bounds
  use section_sizes
  implicit none
  integer :: a(5) = (/ 4, -2, 7, 0, 3 /), g(3, 4)
  real :: x(3) = (/ 0.25, 0.75, 1.5 /), m(4, 2)
  logical :: keep(3) = (/ .true., .false., .true. /)
  character(len=2) :: w(4) = (/ 'ab', '  ', 'c ', '  ' /)
  write (*, '(10i4)') size(tail(a)), tail(a)
  write (*, '(10i4)') size(tail(a(1:1))), size(odd(a, 5)), odd(a, 4)
  write (*, '(10i4)') size(column(m)), size(column(m(2:3, :)))
  write (*, '(10i4)') lbound(backwards(a, 4)), ubound(backwards(a, 4)), ubound(backwards(a, 0))
  ! plane: 2 + 3 and 0 + 3 elements (gfortran 12 counts these sections wrongly).
  write (*, '(10i4)') size(plane(g, 3, 4)), size(plane(g, 1, 4)), size(strip(g, 2)), size(strip(g, 0))
  write (*, '(10i4)') size(picked(a)), size(positive(a)), positive(a)
  write (*, '(10i4)') size(positive(a(2:2))), size(kept(x, keep)), size(kept(x(1:1), keep(2:2)))
  write (*, '(a, i4)') words(w), len(words(w))
end program
