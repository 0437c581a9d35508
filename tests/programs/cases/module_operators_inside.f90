! A defined operator, a defined assignment and a generic name used inside
! the module that defines them, before their specific procedures.
module inside_ops
  implicit none
  type s
    character(len=8) :: t
  end type
  interface operator(.cat.)
    module procedure cat_s
  end interface
  interface twice
    module procedure twice_i, twice_r
  end interface
  interface assignment(=)
    module procedure from_int
  end interface
contains
  subroutine show(a)
    type(s), intent(in) :: a
    type(s) :: u
    u = a .cat. a
    print '(a)', u%t
    print '(i4,f6.1)', twice(3), twice(1.5)
    u = 42
    print '(a)', u%t
  end subroutine
  function cat_s(a, b) result(r)
    type(s), intent(in) :: a, b
    type(s) :: r
    r%t = trim(a%t) // trim(b%t)
  end function
  integer function twice_i(i)
    integer, intent(in) :: i
    twice_i = 2 * i
  end function
  real function twice_r(x)
    real, intent(in) :: x
    twice_r = 2 * x
  end function
  subroutine from_int(a, i)
    type(s), intent(out) :: a
    integer, intent(in) :: i
    write (a%t, '(i3)') i
  end subroutine
end module
program module_operators_inside
  use inside_ops
  type(s) :: x
  x%t = 'ab'
  call show(x)
end program module_operators_inside
