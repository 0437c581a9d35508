module um_interval
  implicit none
  private
  type, public :: ival
     real :: lo, hi
  end type ival
  public :: sqrt, abs, max, size_of, operator(+), operator(*), width
  ! intrinsic generic names extended with specifics for the type
  interface sqrt
     module procedure isqrt
  end interface
  interface abs
     module procedure iabs_
  end interface
  interface max
     module procedure imax2, imax3
  end interface
  interface operator(+)
     module procedure iadd, iaddr
  end interface
  interface operator(*)
     module procedure imul
  end interface
  ! a generic name that is also one of its specific names
  interface width
     module procedure width, width_all
  end interface
  interface size_of
     module procedure size_of
  end interface
contains
  elemental function isqrt(a) result(r)
    type(ival), intent(in) :: a
    type(ival) :: r
    r = ival(sqrt(a%lo), sqrt(a%hi))
  end function isqrt
  elemental function iabs_(a) result(r)
    type(ival), intent(in) :: a
    type(ival) :: r
    if (a%lo >= 0) then
       r = a
    else if (a%hi <= 0) then
       r = ival(-a%hi, -a%lo)
    else
       r = ival(0.0, max(-a%lo, a%hi))
    end if
  end function iabs_
  function imax2(a, b) result(r)
    type(ival), intent(in) :: a, b
    type(ival) :: r
    r = ival(max(a%lo, b%lo), max(a%hi, b%hi))
  end function imax2
  function imax3(a, b, c) result(r)
    type(ival), intent(in) :: a, b, c
    type(ival) :: r
    r = imax2(imax2(a, b), c)
  end function imax3
  elemental function iadd(a, b) result(r)
    type(ival), intent(in) :: a, b
    type(ival) :: r
    r = ival(a%lo + b%lo, a%hi + b%hi)
  end function iadd
  elemental function iaddr(a, x) result(r)
    type(ival), intent(in) :: a
    real, intent(in) :: x
    type(ival) :: r
    r = ival(a%lo + x, a%hi + x)
  end function iaddr
  function imul(a, b) result(r)
    type(ival), intent(in) :: a, b
    type(ival) :: r
    real :: p(4)
    p = (/ a%lo*b%lo, a%lo*b%hi, a%hi*b%lo, a%hi*b%hi /)
    r = ival(minval(p), maxval(p))
  end function imul
  real function width(a)
    type(ival), intent(in) :: a
    width = a%hi - a%lo
  end function width
  function width_all(a) result(w)
    type(ival), intent(in) :: a(:)
    real :: w(size(a))
    integer :: i
    do i = 1, size(a)
       w(i) = width(a(i))
    end do
  end function width_all
  integer function size_of(a)
    type(ival), intent(in) :: a(:)
    size_of = size(a)
  end function size_of
end module um_interval
