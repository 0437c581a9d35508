module module_operator_renames_m
  implicit none
  type pt
    integer :: x, y
  end type
  interface operator(.dot.)
    module procedure dotp
  end interface
  interface operator(.cross.)
    module procedure crossp
  end interface
contains
  integer function dotp(a, b)
    type(pt), intent(in) :: a, b
    dotp = a%x*b%x + a%y*b%y
  end function
  integer function crossp(a, b)
    type(pt), intent(in) :: a, b
    crossp = a%x*b%y - a%y*b%x
  end function
end module
module module_operator_renames_n
  use module_operator_renames_m, operator(.inner.) => operator(.dot.)
end module
program module_operator_renames
  use module_operator_renames_m, only: pt, operator(.da.) => operator(.dot.), operator(.db.) => operator(.dot.), operator(.cross.)
  call sub
  print *, pt(1, 2) .da. pt(3, 4), pt(1, 2) .db. pt(5, 6), pt(1, 2) .cross. pt(3, 4)
contains
  subroutine sub
    use module_operator_renames_n
    print *, pt(2, 2) .inner. pt(3, 4), pt(2, 2) .cross. pt(3, 4)
  end subroutine
end program
