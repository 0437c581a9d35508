! A generic interface and a derived type of the same name in one scope are
! refused in either order, with a message and no internal error.
module generic_type_name_after
  type pt
    integer :: x
  end type
  interface pt
    module procedure make_pt
  end interface
contains
  function make_pt(x) result(p)
    integer, intent(in) :: x
    type(pt) :: p
    p%x = x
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
    integer, intent(in) :: x
    make_qt = x
  end function
end module
