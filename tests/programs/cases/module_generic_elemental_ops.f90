! Generic names extending intrinsics (SQRT, ABS), elemental defined
! assignment and operators on a derived type, OPTIONAL and keyword
! arguments, and a host-associated internal procedure.
module money
  implicit none
  private
  public :: cash, sqrt, abs, assignment(=), operator(+), operator(<), total, fmt_cash
  type cash
    integer :: cents = 0
  end type cash
  interface sqrt
    module procedure cash_sqrt
  end interface
  interface abs
    module procedure cash_abs
  end interface
  interface assignment(=)
    module procedure from_real, from_int
  end interface
  interface operator(+)
    module procedure add_cash, add_cash_int
  end interface
  interface operator(<)
    module procedure less
  end interface
contains
  elemental subroutine from_real(c, r)
    type(cash), intent(out) :: c
    real(8), intent(in) :: r
    c%cents = nint(r * 100d0)
  end subroutine from_real
  elemental subroutine from_int(c, i)
    type(cash), intent(out) :: c
    integer, intent(in) :: i
    c%cents = i * 100
  end subroutine from_int
  elemental function add_cash(a, b) result(c)
    type(cash), intent(in) :: a, b
    type(cash) :: c
    c%cents = a%cents + b%cents
  end function add_cash
  elemental function add_cash_int(a, i) result(c)
    type(cash), intent(in) :: a
    integer, intent(in) :: i
    type(cash) :: c
    c%cents = a%cents + i
  end function add_cash_int
  elemental logical function less(a, b)
    type(cash), intent(in) :: a, b
    less = a%cents < b%cents
  end function less
  elemental function cash_sqrt(a) result(r)
    type(cash), intent(in) :: a
    real(8) :: r
    r = sqrt(real(a%cents, 8) / 100d0)
  end function cash_sqrt
  elemental function cash_abs(a) result(c)
    type(cash), intent(in) :: a
    type(cash) :: c
    c%cents = abs(a%cents)
  end function cash_abs
  function total(v, mask, start) result(t)
    type(cash), intent(in) :: v(:)
    logical, intent(in), optional :: mask(:)
    integer, intent(in), optional :: start
    type(cash) :: t
    integer :: i, i0
    i0 = 1
    if (present(start)) i0 = start
    t%cents = 0
    do i = i0, size(v)
      if (present(mask)) then
        if (.not. mask(i)) cycle
      end if
      t = t + v(i)
    end do
  end function total
  function fmt_cash(c) result(s)
    type(cash), intent(in) :: c
    character(len=12) :: s
    write (s, '(i8,".",i2.2)') c%cents / 100, mod(abs(c%cents), 100)
    if (c%cents < 0 .and. c%cents > -100) s(7:8) = '-0'
  end function fmt_cash
end module money

program module_generic_elemental_ops
  use money
  implicit none
  type(cash) :: w(5), t, u
  real(8) :: r(5)
  integer :: i
  r = (/ 1.25d0, -3.5d0, 10d0, 0.015d0, 99.99d0 /)
  w = r
  write (*, '(5i7)') w%cents
  w(2:3) = (/ 4, -7 /)
  write (*, '(5i7)') w%cents
  w = w + 5
  write (*, '(5i7)') w%cents
  t = total(w)
  u = total(w, start=3)
  write (*, '(2a)') fmt_cash(t), fmt_cash(u)
  t = total(w, mask=w%cents > 200)
  write (*, '(a)') fmt_cash(t)
  t = total(mask=(/ (mod(i, 2) == 1, i = 1, 5) /), v=w)
  write (*, '(a)') fmt_cash(t)
  write (*, '(5f9.4)') sqrt(abs(w))
  write (*, '(5f9.4)') sqrt(r * r)
  write (*, '(5l2)') w < w(3), abs(w) < w(5)
  write (*, '(a)') fmt_cash(cash(-5))
  call show(w(1))
contains
  subroutine show(c)
    type(cash), intent(in) :: c
    write (*, '(a,i5,i3)') 'show', c%cents, count(w%cents > c%cents)
  end subroutine show
end program module_generic_elemental_ops
