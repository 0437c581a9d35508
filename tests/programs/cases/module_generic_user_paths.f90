module mgp_a
  implicit none
  private
  public :: show, total
  interface show
    module procedure show_i
  end interface
  interface total
    module procedure total_i
  end interface
  integer, save :: calls = 0
contains
  subroutine show_i(i)
    integer, intent(in) :: i
    calls = calls + 1
    print '(a,i0,a,i0)', 'int ', i, ' #', calls
  end subroutine
  integer function total_i(v)
    integer, intent(in) :: v(:)
    total_i = sum(v)
  end function
end module
module mgp_b
  implicit none
  private
  public :: show, pair, make_pair, operator(==)
  type pair
    private
    integer :: a = 0, b = 0
  end type
  interface show
    module procedure show_p
  end interface
  interface operator(==)
    module procedure eq_p
  end interface
contains
  function make_pair(a, b) result(p)
    integer, intent(in) :: a, b
    type(pair) :: p
    p%a = a; p%b = b
  end function
  subroutine show_p(p)
    type(pair), intent(in) :: p
    print '(a,i0,1x,i0)', 'pair ', p%a, p%b
  end subroutine
  logical function eq_p(x, y)
    type(pair), intent(in) :: x, y
    eq_p = x%a == y%a .and. x%b == y%b
  end function
end module
module mgp_c
  use mgp_a, only: display => show, total
  use mgp_b
  implicit none
  interface display
    module procedure show_r
  end interface
contains
  subroutine show_r(r)
    real, intent(in) :: r
    print '(a,f6.2)', 'real ', r
  end subroutine
  subroutine all_of()
    call display(3)
    call display(2.5)
    call show(make_pair(1, 2))
  end subroutine
end module
program module_generic_user_paths
  use mgp_a
  use mgp_b, only: pair, make_pair, show, operator(==)
  use mgp_c, only: all_of, display, sum_all => total
  implicit none
  type(pair) :: q
  q = make_pair(4, 5)
  call show(7)
  call show(q)
  call display(1.0)
  call display(9)
  call all_of()
  print *, q == make_pair(4, 5), q == make_pair(5, 4), sum_all((/ 1, 2, 3 /)), total((/ 4 /))
  call inner()
contains
  subroutine inner()
    use mgp_c, only: show
    call show(make_pair(8, 9))
  end subroutine
end program
