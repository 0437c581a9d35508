! Module procedures whose array result bounds and CHARACTER lengths are
! reductions of whole INTEGER array components of derived-type dummies:
! MAXVAL of an ALLOCATABLE component, SUM of a POINTER component through
! an inner structure, MINVAL and COUNT of a component of constant bounds
! under ABS and a comparison; the USE in the main program takes them and
! the caller sizes each result from its actuals.
module component_arrays
  implicit none
  type counts
    integer, allocatable :: v(:)
  end type
  type inner
    integer, pointer :: p(:) => null()
  end type
  type outer
    integer :: tag
    type(inner) :: in
    integer :: fixed(3)
  end type
contains
  function widest(x) result(r)
    type(counts), intent(in) :: x
    integer :: r(maxval(x%v))
    r = 1
  end function
  function total(o) result(r)
    type(outer), intent(in) :: o
    integer :: r(0:sum(o%in%p))
    r = 2
  end function
  function least(o, n) result(r)
    type(outer), intent(in) :: o
    integer, intent(in) :: n
    integer :: r(minval(abs(o%fixed)) + count(o%fixed > n))
    r = 3
  end function
  function label(x) result(s)
    type(counts), intent(in) :: x
    character(len=maxval(x%v) - minval(x%v)) :: s
    s = repeat('x', len(s))
  end function
end module

program module_component_array_bounds
  use component_arrays
  implicit none
  type(counts) :: c
  type(outer) :: o
  integer, target :: t(4) = (/ 1, 2, 3, 4 /)
  allocate (c%v(3))
  c%v = (/ 2, 7, 4 /)
  o%tag = 0
  o%in%p => t
  o%fixed = (/ -2, 5, 3 /)
  write (*, '(4i4)') size(widest(c)), size(total(o)), size(least(o, 2)), size(least(o, 9))
  c%v = (/ 5, 1, 6 /)
  o%in%p => t(2:3)
  write (*, '(4i4)') size(widest(c)), size(total(o))
  write (*, '(a, i4)') label(c), len(label(c))
end program
