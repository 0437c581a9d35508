! ASSIGNMENT(=) interfaces whose variable and value intrinsic assignment
! already takes (INTEGER from INTEGER, COMPLEX from INTEGER, an array from a
! scalar, CHARACTER from CHARACTER) are refused; those intrinsic assignment
! does not take (a derived type, a scalar from an array, INTEGER from
! LOGICAL) are fine.
module setters
  implicit none
  type box
    integer :: n
  end type
  interface assignment(=)
    module procedure int_from_int, complex_from_int, array_from_scalar, text_from_text
    module procedure box_from_int, int_from_array, int_from_logical
  end interface
contains
  subroutine int_from_int(a, b)
    integer, intent(out) :: a
    integer, intent(in) :: b
    a = b + 1
  end subroutine
  subroutine complex_from_int(a, b)
    complex, intent(inout) :: a
    integer(8), intent(in) :: b
    a = cmplx(b, 0)
  end subroutine
  subroutine array_from_scalar(a, b)
    real, intent(out) :: a(:)
    real, intent(in) :: b
    a = -b
  end subroutine
  subroutine text_from_text(a, b)
    character(*), intent(out) :: a
    character(*), intent(in) :: b
    a = b // b
  end subroutine
  subroutine box_from_int(a, b)
    type(box), intent(out) :: a
    integer, intent(in) :: b
    a%n = b
  end subroutine
  subroutine int_from_array(a, b)
    integer, intent(out) :: a
    integer, intent(in) :: b(:)
    a = sum(b)
  end subroutine
  subroutine int_from_logical(a, b)
    integer, intent(out) :: a
    logical, intent(in) :: b
    a = merge(1, 0, b)
  end subroutine
end module
