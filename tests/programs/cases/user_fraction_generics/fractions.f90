module fractions
  implicit none
  private
  type, public :: frac
    private
    integer :: num = 0, den = 1
  end type frac
  public :: operator(+), operator(-), operator(*), operator(/), operator(<), operator(==), operator(.over.)
  public :: abs, max, sqrt_approx, to_real, show, make, assignment(=)
  interface operator(+)
    module procedure add_ff, add_fi, add_if
  end interface
  interface operator(-)
    module procedure sub_ff, neg_f
  end interface
  interface operator(*)
    module procedure mul_ff, mul_if
  end interface
  interface operator(/)
    module procedure div_ff
  end interface
  interface operator(.over.)
    module procedure over_ii
  end interface
  interface operator(<)
    module procedure lt_ff
  end interface
  interface operator(==)
    module procedure eq_ff
  end interface
  interface abs
    module procedure abs_f
  end interface
  interface max
    module procedure max_ff, max_fff
  end interface
  interface sqrt_approx
    module procedure sqrt_f, sqrt_r4, sqrt_r8
  end interface
  interface to_real
    module procedure to_real_f
  end interface
  interface assignment(=)
    module procedure from_int
  end interface
contains
  pure integer function gcd(a, b)
    integer, intent(in) :: a, b
    integer :: x, y, t
    x = abs(a)
    y = abs(b)
    do while (y /= 0)
      t = mod(x, y)
      x = y
      y = t
    end do
    gcd = max(x, 1)
  end function gcd
  pure type(frac) function make(n, d)
    integer, intent(in) :: n
    integer, intent(in), optional :: d
    integer :: g, dd
    dd = 1
    if (present(d)) dd = d
    if (dd < 0) then
      g = gcd(n, dd)
      make%num = -n / g
      make%den = -dd / g
    else
      g = gcd(n, dd)
      make%num = n / g
      make%den = dd / g
    end if
  end function make
  elemental type(frac) function over_ii(n, d)
    integer, intent(in) :: n, d
    over_ii = make(n, d)
  end function over_ii
  elemental type(frac) function add_ff(a, b)
    type(frac), intent(in) :: a, b
    add_ff = make(a%num * b%den + b%num * a%den, a%den * b%den)
  end function add_ff
  elemental type(frac) function add_fi(a, i)
    type(frac), intent(in) :: a
    integer, intent(in) :: i
    add_fi = a + make(i)
  end function add_fi
  elemental type(frac) function add_if(i, a)
    integer, intent(in) :: i
    type(frac), intent(in) :: a
    add_if = a + i
  end function add_if
  elemental type(frac) function sub_ff(a, b)
    type(frac), intent(in) :: a, b
    sub_ff = a + (-b)
  end function sub_ff
  elemental type(frac) function neg_f(a)
    type(frac), intent(in) :: a
    neg_f%num = -a%num
    neg_f%den = a%den
  end function neg_f
  elemental type(frac) function mul_ff(a, b)
    type(frac), intent(in) :: a, b
    mul_ff = make(a%num * b%num, a%den * b%den)
  end function mul_ff
  elemental type(frac) function mul_if(i, a)
    integer, intent(in) :: i
    type(frac), intent(in) :: a
    mul_if = make(i * a%num, a%den)
  end function mul_if
  elemental type(frac) function div_ff(a, b)
    type(frac), intent(in) :: a, b
    div_ff = make(a%num * b%den, a%den * b%num)
  end function div_ff
  elemental logical function lt_ff(a, b)
    type(frac), intent(in) :: a, b
    lt_ff = a%num * b%den < b%num * a%den
  end function lt_ff
  elemental logical function eq_ff(a, b)
    type(frac), intent(in) :: a, b
    eq_ff = a%num == b%num .and. a%den == b%den
  end function eq_ff
  elemental type(frac) function abs_f(a)
    type(frac), intent(in) :: a
    abs_f%num = abs(a%num)
    abs_f%den = a%den
  end function abs_f
  elemental type(frac) function max_ff(a, b)
    type(frac), intent(in) :: a, b
    if (a < b) then
      max_ff = b
    else
      max_ff = a
    end if
  end function max_ff
  elemental type(frac) function max_fff(a, b, c)
    type(frac), intent(in) :: a, b, c
    max_fff = max(max(a, b), c)
  end function max_fff
  type(frac) function sqrt_f(a, steps)
    type(frac), intent(in) :: a
    integer, intent(in), optional :: steps
    integer :: k, n
    n = 3
    if (present(steps)) n = steps
    sqrt_f = make(1)
    do k = 1, n
      sqrt_f = make(1, 2) * (sqrt_f + a / sqrt_f)
    end do
  end function sqrt_f
  real function sqrt_r4(x)
    real, intent(in) :: x
    sqrt_r4 = sqrt(x)
  end function sqrt_r4
  real(8) function sqrt_r8(x, steps)
    real(8), intent(in) :: x
    integer, intent(in), optional :: steps
    sqrt_r8 = sqrt(x)
    if (present(steps)) sqrt_r8 = sqrt_r8 + 0 * steps
  end function sqrt_r8
  elemental real(8) function to_real_f(a)
    type(frac), intent(in) :: a
    to_real_f = real(a%num, 8) / a%den
  end function to_real_f
  subroutine from_int(a, i)
    type(frac), intent(out) :: a
    integer, intent(in) :: i
    a = make(i)
  end subroutine from_int
  function show(a) result(s)
    type(frac), intent(in) :: a
    character(len=12) :: s
    if (a%den == 1) then
      write (s, '(i0)') a%num
    else
      write (s, '(i0, "/", i0)') a%num, a%den
    end if
  end function show
end module fractions
