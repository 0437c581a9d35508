! Interval arithmetic with outward-free rounding: a type, operators for
! interval/interval and interval/real, intrinsic names extended to it.
module intervals
  implicit none
  private
  integer, parameter, public :: dp = selected_real_kind(12, 100)
  type, public :: interval
    real(dp) :: lo = 0.0_dp, hi = 0.0_dp
  end type interval
  public :: operator(+), operator(-), operator(*), operator(/)
  public :: operator(.contains.), operator(.meet.), assignment(=)
  public :: abs, sqrt, max, width, mid, ival, show
  interface operator(+)
    module procedure add_ii, add_ir, add_ri
  end interface
  interface operator(-)
    module procedure sub_ii, sub_ir, neg_i
  end interface
  interface operator(*)
    module procedure mul_ii, mul_ri
  end interface
  interface operator(/)
    module procedure div_ii
  end interface
  interface operator(.contains.)
    module procedure contains_ir
  end interface
  interface operator(.meet.)
    module procedure meet_ii
  end interface
  interface assignment(=)
    module procedure from_real
  end interface
  interface abs
    module procedure abs_i
  end interface
  interface sqrt
    module procedure sqrt_i
  end interface
  interface max
    module procedure max_ii
  end interface
contains
  elemental function ival(a, b) result(r)
    real(dp), intent(in) :: a, b
    type(interval) :: r
    r%lo = min(a, b)
    r%hi = max(a, b)
  end function ival
  elemental subroutine from_real(r, x)
    type(interval), intent(out) :: r
    real(dp), intent(in) :: x
    r%lo = x
    r%hi = x
  end subroutine from_real
  elemental function add_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r = interval(a%lo + b%lo, a%hi + b%hi)
  end function add_ii
  elemental function add_ir(a, x) result(r)
    type(interval), intent(in) :: a
    real(dp), intent(in) :: x
    type(interval) :: r
    r = interval(a%lo + x, a%hi + x)
  end function add_ir
  elemental function add_ri(x, a) result(r)
    real(dp), intent(in) :: x
    type(interval), intent(in) :: a
    type(interval) :: r
    r = add_ir(a, x)
  end function add_ri
  elemental function sub_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r = interval(a%lo - b%hi, a%hi - b%lo)
  end function sub_ii
  elemental function sub_ir(a, x) result(r)
    type(interval), intent(in) :: a
    real(dp), intent(in) :: x
    type(interval) :: r
    r = interval(a%lo - x, a%hi - x)
  end function sub_ir
  elemental function neg_i(a) result(r)
    type(interval), intent(in) :: a
    type(interval) :: r
    r = interval(-a%hi, -a%lo)
  end function neg_i
  elemental function mul_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    real(dp) :: p(4)
    p = (/ a%lo*b%lo, a%lo*b%hi, a%hi*b%lo, a%hi*b%hi /)
    r = interval(minval(p), maxval(p))
  end function mul_ii
  elemental function mul_ri(x, a) result(r)
    real(dp), intent(in) :: x
    type(interval), intent(in) :: a
    type(interval) :: r
    r = ival(x*a%lo, x*a%hi)
  end function mul_ri
  elemental function div_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    if (b%lo <= 0.0_dp .and. b%hi >= 0.0_dp) then
      r = interval(-huge(1.0_dp), huge(1.0_dp))
    else
      r = a * interval(1.0_dp/b%hi, 1.0_dp/b%lo)
    end if
  end function div_ii
  elemental logical function contains_ir(a, x)
    type(interval), intent(in) :: a
    real(dp), intent(in) :: x
    contains_ir = a%lo <= x .and. x <= a%hi
  end function contains_ir
  elemental function meet_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r%lo = max(a%lo, b%lo)
    r%hi = min(a%hi, b%hi)
  end function meet_ii
  elemental function abs_i(a) result(r)
    type(interval), intent(in) :: a
    type(interval) :: r
    if (a%lo >= 0.0_dp) then
      r = a
    else if (a%hi <= 0.0_dp) then
      r = -a
    else
      r = interval(0.0_dp, max(-a%lo, a%hi))
    end if
  end function abs_i
  elemental function sqrt_i(a) result(r)
    type(interval), intent(in) :: a
    type(interval) :: r
    r = interval(sqrt(max(a%lo, 0.0_dp)), sqrt(a%hi))
  end function sqrt_i
  elemental function max_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r = interval(max(a%lo, b%lo), max(a%hi, b%hi))
  end function max_ii
  elemental real(dp) function width(a)
    type(interval), intent(in) :: a
    width = a%hi - a%lo
  end function width
  elemental real(dp) function mid(a)
    type(interval), intent(in) :: a
    mid = 0.5_dp * (a%lo + a%hi)
  end function mid
  subroutine show(label, a)
    character(len=*), intent(in) :: label
    type(interval), intent(in) :: a
    write (*, '(a, t12, "[", f14.10, ",", f14.10, "]  w=", es9.2)') label, a%lo, a%hi, width(a)
  end subroutine show
end module intervals
