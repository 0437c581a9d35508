module c_gen1
  use a_const
  use b_types
  implicit none
  interface put
    module procedure put_real
  end interface
  interface operator(==)
    module procedure eq_stack
  end interface
contains
  subroutine put_real(s, x)
    type(stack), intent(inout) :: s
    real(rk), intent(in) :: x
    s%top = s%top + 1
    s%items(s%top) = x
  end subroutine
  logical function eq_stack(a, b)
    type(stack), intent(in) :: a, b
    eq_stack = a%top == b%top
    if (eq_stack) eq_stack = all(a%items(1:a%top) == b%items(1:b%top))
  end function
end module c_gen1
