! Module procedures whose result bounds and dummy lengths take DOT_PRODUCT,
! SIZE of PACK and of a section, MERGE by a LOGICAL dummy, SQRT of REAL,
! SHAPE, an ALLOCATABLE component and COUNT of a CHARACTER dummy, reached
! through a module that uses their module: its file passes them on.
module intrinsic_forms
  implicit none
  type t
    integer, allocatable :: v(:)
  end type
contains
  function a(v, w, n, flag) result(r)
    integer, intent(in) :: v(:), w(:), n
    logical, intent(in) :: flag
    integer :: r(dot_product(v, w) + size(pack(v, v > n)) + merge(1, 2, flag) + nint(sqrt(real(n, 8))))
    r = 1
  end function
  function b(m, x) result(r)
    integer, intent(in) :: m(:, :)
    type(t), intent(in) :: x
    integer :: r(product(shape(m)) + maxval(x%v) + size(m(:, 1)))
    r = 2
  end function
  subroutine s(w, d)
    character(len=*), intent(in) :: w(:)
    character(len=count(w /= ' ')) :: d
    write (*, '(i4)') len(d)
  end subroutine
end module
module forms_again
  use intrinsic_forms
end module
program module_intrinsic_forms_again
  use forms_again
  type(t) :: x
  integer :: m(2, 3)
  character(len=2) :: w(3) = (/ 'a ', '  ', 'b ' /)
  allocate (x%v(2)); x%v = (/ 4, 1 /)
  write (*, '(2i4)') size(a((/ 1, 2, 3 /), (/ 1, 1, 1 /), 1, .true.)), size(b(m, x))
  call s(w, 'xyz')
end program
