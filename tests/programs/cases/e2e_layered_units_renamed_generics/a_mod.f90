module base_units
  implicit none
  private
  public :: length, operator(+), to_text, describe
  type length
     real :: metres = 0.
  end type length
  interface operator(+)
     module procedure add_len
  end interface
  interface describe
     module procedure describe_len
  end interface
contains
  function add_len(a, b) result(c)
    type(length), intent(in) :: a, b
    type(length) :: c
    c%metres = a%metres + b%metres
  end function add_len
  function to_text(a) result(s)
    type(length), intent(in) :: a
    character(len=16) :: s
    write (s, '(f10.3," m")') a%metres
  end function to_text
  subroutine describe_len(a)
    type(length), intent(in) :: a
    print '(a,a)', 'length ', trim(adjustl(to_text(a)))
  end subroutine describe_len
end module base_units
