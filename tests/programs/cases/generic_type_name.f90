! A generic interface and a derived type of the same name in one scope, in
! either order: the generic when one of its specifics fits the arguments,
! the structure constructor otherwise.
module generic_type_name_after
  type pt
    integer :: x
  end type
  interface pt
    module procedure make_pt
  end interface
contains
  function make_pt(x, y) result(p)
    integer, intent(in) :: x, y
    type(pt) :: p
    p%x = x * y
  end function
end module
module generic_type_name_before
  interface qt
    module procedure make_qt
  end interface
  type qt
    integer :: x
  end type
contains
  integer function make_qt(x)
    real, intent(in) :: x
    make_qt = nint(x * 10.0)
  end function
end module
program generic_type_name
  use generic_type_name_after
  use generic_type_name_before
  type(pt) :: p
  type(qt) :: q
  p = pt(6, 7)
  q = qt(5)
  print '(2i4)', p%x, q%x
  p = pt(8)
  print '(2i4)', p%x, qt(1.25)
end program
