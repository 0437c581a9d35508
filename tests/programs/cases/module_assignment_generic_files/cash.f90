! Renames the type through ONLY and adds specifics to = and + for it.
module q2
  use q1, only: cash => money, assignment(=), operator(+)
  implicit none
  private
  public :: cash, assignment(=), operator(+), report
  interface assignment(=)
    module procedure from_real
  end interface
  interface operator(+)
    module procedure add_int
  end interface
contains
  subroutine from_real(m, r)
    type(cash), intent(out) :: m
    real, intent(in) :: r
    m%cents = nint(r * 100)
  end subroutine
  function add_int(a, i) result(c)
    type(cash), intent(in) :: a
    integer, intent(in) :: i
    type(cash) :: c
    c = a + cash(i)
  end function
  subroutine report(m)
    type(cash), intent(in) :: m
    print '(a,i0)', 'cents ', m%cents
  end subroutine
end module
