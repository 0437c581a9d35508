! A type with default initialization and a generic of one specific.
module s1
  implicit none
  type cell
    integer :: v = 7
    character(len=2) :: c = 'zz'
  end type
  interface put
    module procedure put_i
  end interface
contains
  subroutine put_i(i)
    integer, intent(in) :: i
    print '(a,i0)', 'i=', i
  end subroutine
  integer function twice(i)
    integer, intent(in) :: i
    twice = 2 * i
  end function
end module
