module intervals
  implicit none
  private
  integer, parameter, public :: wp = kind(1.0d0)
  type, public :: interval
    real(wp) :: lo = 0.0_wp, hi = 0.0_wp
  end type interval
  public :: operator(+), operator(-), operator(*), operator(/), operator(.contains.), &
            operator(.meet.), assignment(=), sqrt, abs, width, mid, iv, empty, hull, operator(**)

  interface operator(+)
    module procedure add_ii, add_ir
  end interface
  interface operator(-)
    module procedure sub_ii, neg_i
  end interface
  interface operator(*)
    module procedure mul_ii, mul_ri
  end interface
  interface operator(/)
    module procedure div_ii
  end interface
  interface operator(**)
    module procedure pow_ik
  end interface
  interface operator(.contains.)
    module procedure contains_r
  end interface
  interface operator(.meet.)
    module procedure meet
  end interface
  interface assignment(=)
    module procedure from_real
  end interface
  interface sqrt
    module procedure sqrt_i
  end interface
  interface abs
    module procedure abs_i
  end interface
contains
  elemental function iv(a, b) result(r)
    real(wp), intent(in) :: a, b
    type(interval) :: r
    r%lo = min(a, b); r%hi = max(a, b)
  end function iv
  elemental subroutine from_real(r, x)
    type(interval), intent(out) :: r
    real(wp), intent(in) :: x
    r%lo = x; r%hi = x
  end subroutine from_real
  elemental function add_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r%lo = a%lo + b%lo; r%hi = a%hi + b%hi
  end function add_ii
  elemental function add_ir(a, x) result(r)
    type(interval), intent(in) :: a
    real(wp), intent(in) :: x
    type(interval) :: r
    r%lo = a%lo + x; r%hi = a%hi + x
  end function add_ir
  elemental function sub_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r%lo = a%lo - b%hi; r%hi = a%hi - b%lo
  end function sub_ii
  elemental function neg_i(a) result(r)
    type(interval), intent(in) :: a
    type(interval) :: r
    r%lo = -a%hi; r%hi = -a%lo
  end function neg_i
  elemental function mul_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    real(wp) :: p(4)
    p = (/ a%lo * b%lo, a%lo * b%hi, a%hi * b%lo, a%hi * b%hi /)
    r%lo = minval(p); r%hi = maxval(p)
  end function mul_ii
  elemental function mul_ri(x, a) result(r)
    real(wp), intent(in) :: x
    type(interval), intent(in) :: a
    type(interval) :: r
    r = iv(x * a%lo, x * a%hi)
  end function mul_ri
  elemental function div_ii(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    if (b%lo <= 0.0_wp .and. b%hi >= 0.0_wp) then
      r = empty()
    else
      r = a * iv(1.0_wp / b%lo, 1.0_wp / b%hi)
    end if
  end function div_ii
  elemental function pow_ik(a, k) result(r)
    type(interval), intent(in) :: a
    integer, intent(in) :: k
    type(interval) :: r
    if (mod(k, 2) == 1 .or. a%lo >= 0.0_wp) then
      r = iv(a%lo**k, a%hi**k)
    else if (a%hi <= 0.0_wp) then
      r = iv(a%hi**k, a%lo**k)
    else
      r = iv(0.0_wp, max(a%lo**k, a%hi**k))
    end if
  end function pow_ik
  elemental function sqrt_i(a) result(r)
    type(interval), intent(in) :: a
    type(interval) :: r
    if (a%lo < 0.0_wp) then
      r = empty()
    else
      r%lo = sqrt(a%lo); r%hi = sqrt(a%hi)
    end if
  end function sqrt_i
  elemental function abs_i(a) result(r)
    type(interval), intent(in) :: a
    type(interval) :: r
    if (a%lo >= 0.0_wp) then
      r = a
    else if (a%hi <= 0.0_wp) then
      r = -a
    else
      r = iv(0.0_wp, max(-a%lo, a%hi))
    end if
  end function abs_i
  elemental logical function contains_r(a, x)
    type(interval), intent(in) :: a
    real(wp), intent(in) :: x
    contains_r = a%lo <= x .and. x <= a%hi
  end function contains_r
  elemental function meet(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r%lo = max(a%lo, b%lo); r%hi = min(a%hi, b%hi)
    if (r%lo > r%hi) r = empty()
  end function meet
  elemental function empty() result(r)
    type(interval) :: r
    r%lo = 1.0_wp; r%hi = -1.0_wp
  end function empty
  elemental real(wp) function width(a)
    type(interval), intent(in) :: a
    width = max(a%hi - a%lo, -1.0_wp)
  end function width
  elemental real(wp) function mid(a)
    type(interval), intent(in) :: a
    mid = 0.5_wp * (a%lo + a%hi)
  end function mid
  function hull(a) result(r)
    type(interval), intent(in) :: a(:)
    type(interval) :: r
    r%lo = minval(a%lo, mask=a%lo <= a%hi)
    r%hi = maxval(a%hi, mask=a%lo <= a%hi)
  end function hull
end module intervals

program interval_demo
  use intervals
  implicit none
  type(interval) :: x(6), y(6), z(6), f, box
  real(wp) :: pts(6)
  integer :: i, k, nboxes
  character(len=*), parameter :: fmt = '(a6,6(" [",f7.3,",",f7.3,"]"))'

  pts = (/ -2.0_wp, -0.5_wp, 0.0_wp, 0.25_wp, 1.0_wp, 3.0_wp /)
  x = iv(pts, pts + 0.5_wp)
  y = pts                        ! defined assignment, elemental
  write (*, fmt) 'x', x
  write (*, fmt) 'y', y
  write (*, fmt) 'x+y', x + y
  write (*, fmt) 'x-x', x - x
  write (*, fmt) 'x*x', x * x
  write (*, fmt) 'x**2', x ** 2
  write (*, fmt) '2x+1', 2.0_wp * x + 1.0_wp
  write (*, fmt) '|x|', abs(x)
  z = x / (x + 4.0_wp)
  write (*, fmt) 'x/x+4', z
  z = sqrt(x)
  write (*, fmt) 'sqrt', z
  write (*, '(a6,6l3)') 'has0', x .contains. 0.0_wp
  write (*, '(a6,6f8.3)') 'width', width(sqrt(x))
  where (width(z) < 0.0_wp)
    z = 0.0_wp
  elsewhere (x .contains. 1.2_wp)
    z = x .meet. y
  end where
  write (*, fmt) 'where', z
  f = hull(sqrt(x))
  write (*, '("hull of sqrt: [",f7.4,",",f7.4,"]")') f
  ! bisection with interval exclusion: roots of t**2 - 2 on [-3, 3]
  nboxes = 0
  call search(iv(-3.0_wp, 3.0_wp), 0)
  write (*, '("boxes kept: ",i0)') nboxes
  k = count(width(x * x - x ** 2) > 0.0_wp)
  write (*, '("dependency widenings: ",i0," of ",i0)') k, size(x)
  write (*, '("mid of x: ",6f7.3)') (mid(x(i)), i = 1, size(x))
contains
  recursive subroutine search(b, depth)
    type(interval), intent(in) :: b
    integer, intent(in) :: depth
    type(interval) :: fb, half
    fb = b ** 2 + (-2.0_wp)
    if (.not. (fb .contains. 0.0_wp)) return
    if (width(b) < 1.0e-6_wp .or. depth > 40) then
      nboxes = nboxes + 1
      if (nboxes <= 4) write (*, '("root box [",f10.7,",",f10.7,"] depth ",i0)') b, depth
      return
    end if
    half = iv(b%lo, mid(b))
    call search(half, depth + 1)
    half = iv(mid(b), b%hi)
    call search(half, depth + 1)
    box = half
  end subroutine search
end program interval_demo
