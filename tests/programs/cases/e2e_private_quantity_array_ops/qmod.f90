module qty_mod
  implicit none
  private
  public :: q, operator(+), operator(*), operator(==), operator(.dot.), assignment(=), qv, dims_of
  type q
     private
     real :: v
     integer(1) :: d(3)
  end type q
  interface operator(+)
     module procedure add_arr
  end interface
  interface operator(*)
     module procedure mul_e
  end interface
  interface operator(==)
     module procedure eq_e
  end interface
  interface operator(.dot.)
     module procedure dot
  end interface
  interface assignment(=)
     module procedure set_all, get_vals
  end interface
contains
  elemental function qv(v, m, s) result(r)
    real, intent(in) :: v
    integer, intent(in) :: m, s
    type(q) :: r
    r%v = v
    r%d = int((/ m, 0, s /), 1)
  end function qv
  function dims_of(x) result(d)
    type(q), intent(in) :: x
    integer :: d(3)
    d = x%d
  end function dims_of
  function add_arr(a, b) result(c)
    type(q), intent(in) :: a(:), b(:)
    type(q) :: c(size(a))
    integer :: i
    do i = 1, size(a)
       c(i)%v = a(i)%v + b(i)%v
       c(i)%d = a(i)%d
    end do
  end function add_arr
  elemental function mul_e(a, b) result(c)
    type(q), intent(in) :: a, b
    type(q) :: c
    c%v = a%v * b%v
    c%d = a%d + b%d
  end function mul_e
  elemental logical function eq_e(a, b)
    type(q), intent(in) :: a, b
    eq_e = a%v == b%v .and. all(a%d == b%d)
  end function eq_e
  function dot(a, b) result(c)
    type(q), intent(in) :: a(:), b(:)
    type(q) :: c
    integer :: i
    c = qv(0., 0, 0)
    c%d = a(1)%d + b(1)%d
    do i = 1, size(a)
       c%v = c%v + a(i)%v * b(i)%v
    end do
  end function dot
  subroutine set_all(a, r)
    type(q), intent(inout) :: a(:)
    real, intent(in) :: r
    a%v = r
  end subroutine set_all
  subroutine get_vals(r, a)
    real, intent(out) :: r(:)
    type(q), intent(in) :: a(:)
    r = a%v
  end subroutine get_vals
end module qty_mod
