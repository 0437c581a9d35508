module polys
  use poly_kinds
  implicit none
  private
  public :: sp, dp, poly4, poly8, operator(+), operator(-), operator(*), operator(.of.), &
            assignment(=), abs, deg, deriv, show, operator(==), maxdeg, size

  type poly4
    integer :: n = -1
    real(sp) :: c(0:maxdeg) = 0.0_sp
  end type poly4
  type poly8
    real(dp) :: c(0:maxdeg) = 0.0_dp
    integer :: n = -1, uses = 0
  end type poly8

  interface operator(+)
    module procedure add4, add8, add48, add_scalar8
  end interface
  interface operator(-)
    module procedure sub8, neg8, neg4
  end interface
  interface operator(*)
    module procedure mul4, mul8, scale8
  end interface
  interface operator(.of.)
    module procedure eval4, eval8, eval8v
  end interface
  interface operator(==)
    module procedure same8
  end interface
  interface assignment(=)
    module procedure from4, from_coeffs8
  end interface
  interface abs
    module procedure abs8
  end interface
  interface size
    module procedure size4, size8
  end interface
  interface deg
    module procedure deg4, deg8
  end interface
  interface deriv
    module procedure deriv4, deriv8
  end interface
  interface show
    module procedure show4, show8
  end interface

contains

  pure integer function trim_deg8(c) result(n)
    real(dp), intent(in) :: c(0:)
    n = ubound(c, 1)
    do while (n >= 0)
      if (c(n) /= 0.0_dp) exit
      n = n - 1
    end do
  end function trim_deg8

  pure integer function trim_deg4(c) result(n)
    real(sp), intent(in) :: c(0:)
    n = ubound(c, 1)
    do while (n >= 0)
      if (c(n) /= 0.0_sp) exit
      n = n - 1
    end do
  end function trim_deg4

  elemental function add4(a, b) result(r)
    type(poly4), intent(in) :: a, b
    type(poly4) :: r
    r%c = a%c + b%c
    r%n = trim_deg4(r%c)
  end function add4
  elemental function add8(a, b) result(r)
    type(poly8), intent(in) :: a, b
    type(poly8) :: r
    r%c = a%c + b%c
    r%n = trim_deg8(r%c)
  end function add8
  elemental function add48(a, b) result(r)
    type(poly4), intent(in) :: a
    type(poly8), intent(in) :: b
    type(poly8) :: r
    r%c = real(a%c, dp) + b%c
    r%n = trim_deg8(r%c)
  end function add48
  elemental function add_scalar8(a, s) result(r)
    type(poly8), intent(in) :: a
    real(dp), intent(in) :: s
    type(poly8) :: r
    r = a
    r%c(0) = r%c(0) + s
    r%n = trim_deg8(r%c)
  end function add_scalar8
  elemental function neg8(a) result(r)
    type(poly8), intent(in) :: a
    type(poly8) :: r
    r%c = -a%c
    r%n = a%n
  end function neg8
  elemental function neg4(a) result(r)
    type(poly4), intent(in) :: a
    type(poly4) :: r
    r%c = -a%c
    r%n = a%n
  end function neg4
  elemental function sub8(a, b) result(r)
    type(poly8), intent(in) :: a, b
    type(poly8) :: r
    r = a + (-b)
  end function sub8
  function mul4(a, b) result(r)
    type(poly4), intent(in) :: a, b
    type(poly4) :: r
    integer :: i
    r%c = 0.0_sp
    do i = 0, a%n
      r%c(i:i+b%n) = r%c(i:i+b%n) + a%c(i) * b%c(0:b%n)
    end do
    r%n = trim_deg4(r%c)
  end function mul4
  function mul8(a, b) result(r)
    type(poly8), intent(in) :: a, b
    type(poly8) :: r
    integer :: i
    r%c = 0.0_dp
    do i = 0, a%n
      r%c(i:i+b%n) = r%c(i:i+b%n) + a%c(i) * b%c(0:b%n)
    end do
    r%n = trim_deg8(r%c)
  end function mul8
  elemental function scale8(s, a) result(r)
    real(dp), intent(in) :: s
    type(poly8), intent(in) :: a
    type(poly8) :: r
    r%c = s * a%c
    r%n = trim_deg8(r%c)
  end function scale8
  elemental function eval4(p, x) result(y)
    type(poly4), intent(in) :: p
    real(sp), intent(in) :: x
    real(sp) :: y
    integer :: i
    y = 0.0_sp
    do i = p%n, 0, -1
      y = y * x + p%c(i)
    end do
  end function eval4
  elemental function eval8(p, x) result(y)
    type(poly8), intent(in) :: p
    real(dp), intent(in) :: x
    real(dp) :: y
    integer :: i
    y = 0.0_dp
    do i = p%n, 0, -1
      y = y * x + p%c(i)
    end do
  end function eval8
  function eval8v(p, q) result(r)
    type(poly8), intent(in) :: p, q
    type(poly8) :: r, pw
    integer :: i
    ! composition p(q(x))
    r%c = 0.0_dp
    r%n = -1
    pw%c = 0.0_dp
    pw%c(0) = 1.0_dp
    pw%n = 0
    do i = 0, p%n
      r = r + p%c(i) * pw
      if (i < p%n) pw = pw * q
    end do
  end function eval8v
  logical function same8(a, b)
    type(poly8), intent(in) :: a, b
    same8 = a%n == b%n
    if (same8) same8 = all(abs(a%c - b%c) <= 1.0e-12_dp * (1.0_dp + abs(b%c)))
  end function same8
  subroutine from4(r, a)
    type(poly8), intent(out) :: r
    type(poly4), intent(in) :: a
    r%c = real(a%c, dp)
    r%n = a%n
  end subroutine from4
  subroutine from_coeffs8(r, c)
    type(poly8), intent(out) :: r
    real(dp), intent(in) :: c(:)
    r%c = 0.0_dp
    r%c(0:size(c)-1) = c
    r%n = trim_deg8(r%c)
  end subroutine from_coeffs8
  real(dp) function abs8(p)
    type(poly8), intent(in) :: p
    abs8 = sqrt(sum(p%c**2))
  end function abs8
  integer function size4(p)
    type(poly4), intent(in) :: p
    size4 = p%n + 1
  end function size4
  integer function size8(p)
    type(poly8), intent(in) :: p
    size8 = p%n + 1
  end function size8
  integer function deg4(p)
    type(poly4), intent(in) :: p
    deg4 = p%n
  end function deg4
  integer function deg8(p)
    type(poly8), intent(in) :: p
    deg8 = p%n
  end function deg8
  function deriv4(p) result(r)
    type(poly4), intent(in) :: p
    type(poly4) :: r
    integer :: i
    r%c = 0.0_sp
    do i = 1, p%n
      r%c(i-1) = i * p%c(i)
    end do
    r%n = max(p%n - 1, -1)
    if (p%n == 0) r%n = -1
  end function deriv4
  function deriv8(p) result(r)
    type(poly8), intent(in) :: p
    type(poly8) :: r
    integer :: i
    r%c = 0.0_dp
    forall (i = 1:maxdeg) r%c(i-1) = i * p%c(i)
    r%n = trim_deg8(r%c)
  end function deriv8
  subroutine show4(name, p)
    character(len=*), intent(in) :: name
    type(poly4), intent(in) :: p
    write(*,'(a,a,i3,a,13f9.3)') name, ' (real4, deg', p%n, '):', p%c(0:max(p%n,0))
  end subroutine show4
  subroutine show8(name, p)
    character(len=*), intent(in) :: name
    type(poly8), intent(in) :: p
    write(*,'(a,a,i3,a,13f10.4)') name, ' (real8, deg', p%n, '):', p%c(0:max(p%n,0))
  end subroutine show8
end module polys
