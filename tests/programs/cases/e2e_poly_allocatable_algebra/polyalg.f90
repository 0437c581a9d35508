! Polynomials with real coefficients in an ALLOCATABLE component;
! overloaded +, -, *, ==, defined assignment from a coefficient array,
! Horner evaluation, derivative, division with remainder.
module polyalg
  implicit none
  private
  integer, parameter, public :: dp = kind(1.0d0)
  type, public :: poly_t
    real(dp), allocatable :: c(:)      ! c(0) + c(1) x + ...
  end type poly_t
  public :: operator(+), operator(-), operator(*), operator(==), assignment(=)
  public :: degree, horner, deriv, divide, pstr, compose
  interface operator(+)
    module procedure padd
  end interface
  interface operator(-)
    module procedure psub, pneg
  end interface
  interface operator(*)
    module procedure pmul, smul
  end interface
  interface operator(==)
    module procedure peq
  end interface
  interface assignment(=)
    module procedure from_array
  end interface
contains
  subroutine from_array(p, a)
    type(poly_t), intent(out) :: p
    real(dp), intent(in) :: a(:)
    allocate (p%c(0:size(a)-1))
    p%c = a
    call trim_poly(p)
  end subroutine from_array

  subroutine trim_poly(p)
    type(poly_t), intent(inout) :: p
    real(dp), allocatable :: t(:)
    integer :: n
    n = ubound(p%c, 1)
    do while (n > 0)
      if (p%c(n) /= 0.0_dp) exit
      n = n - 1
    end do
    if (n < ubound(p%c, 1)) then
      allocate (t(0:n))
      t = p%c(0:n)
      deallocate (p%c)
      allocate (p%c(0:n))
      p%c = t
    end if
  end subroutine trim_poly

  integer function degree(p)
    type(poly_t), intent(in) :: p
    degree = ubound(p%c, 1)
    if (degree == 0 .and. p%c(0) == 0.0_dp) degree = -1
  end function degree

  function padd(a, b) result(r)
    type(poly_t), intent(in) :: a, b
    type(poly_t) :: r
    integer :: n
    n = max(ubound(a%c,1), ubound(b%c,1))
    allocate (r%c(0:n))
    r%c = 0.0_dp
    r%c(0:ubound(a%c,1)) = a%c
    r%c(0:ubound(b%c,1)) = r%c(0:ubound(b%c,1)) + b%c
    call trim_poly(r)
  end function padd

  function pneg(a) result(r)
    type(poly_t), intent(in) :: a
    type(poly_t) :: r
    r = a
    r%c = -r%c
  end function pneg

  function psub(a, b) result(r)
    type(poly_t), intent(in) :: a, b
    type(poly_t) :: r
    r = a + (-b)
  end function psub

  function pmul(a, b) result(r)
    type(poly_t), intent(in) :: a, b
    type(poly_t) :: r
    integer :: i, na, nb
    na = ubound(a%c,1); nb = ubound(b%c,1)
    allocate (r%c(0:na+nb))
    r%c = 0.0_dp
    do i = 0, na
      r%c(i:i+nb) = r%c(i:i+nb) + a%c(i) * b%c
    end do
    call trim_poly(r)
  end function pmul

  function smul(s, a) result(r)
    real(dp), intent(in) :: s
    type(poly_t), intent(in) :: a
    type(poly_t) :: r
    allocate (r%c(0:ubound(a%c,1)))
    r%c = s * a%c
    call trim_poly(r)
  end function smul

  logical function peq(a, b)
    type(poly_t), intent(in) :: a, b
    peq = ubound(a%c,1) == ubound(b%c,1)
    if (peq) peq = all(abs(a%c - b%c) <= 1.0e-12_dp * max(1.0_dp, maxval(abs(a%c))))
  end function peq

  elemental real(dp) function horner_e(c0, x)
    real(dp), intent(in) :: c0, x
    horner_e = c0 * x
  end function horner_e

  function horner(p, x) result(y)
    type(poly_t), intent(in) :: p
    real(dp), intent(in) :: x(:)
    real(dp) :: y(size(x))
    integer :: k
    y = p%c(ubound(p%c,1))
    do k = ubound(p%c,1) - 1, 0, -1
      y = horner_e(y, x) + p%c(k)
    end do
  end function horner

  function deriv(p) result(d)
    type(poly_t), intent(in) :: p
    type(poly_t) :: d
    integer :: n, k
    n = ubound(p%c, 1)
    if (n == 0) then
      allocate (d%c(0:0))
      d%c = 0.0_dp
      return
    end if
    allocate (d%c(0:n-1))
    d%c = (/ (k * p%c(k), k = 1, n) /)
  end function deriv

  subroutine divide(a, b, q, r)
    type(poly_t), intent(in) :: a, b
    type(poly_t), intent(out) :: q, r
    integer :: na, nb, k
    real(dp) :: t
    real(dp), allocatable :: w(:)
    na = ubound(a%c,1); nb = ubound(b%c,1)
    r = a%c
    if (na < nb) then
      q = (/ 0.0_dp /)
      return
    end if
    allocate (q%c(0:na-nb))
    q%c = 0.0_dp
    do k = na - nb, 0, -1
      t = r%c(k+nb) / b%c(nb)
      q%c(k) = t
      r%c(k:k+nb) = r%c(k:k+nb) - t * b%c
    end do
    allocate (w(0:max(nb-1,0)))
    w = r%c(0:max(nb-1,0))
    r = w
  end subroutine divide

  function compose(p, q) result(r)
    type(poly_t), intent(in) :: p, q
    type(poly_t) :: r
    integer :: k
    r = (/ p%c(ubound(p%c,1)) /)
    do k = ubound(p%c,1) - 1, 0, -1
      r = r * q + pconst(p%c(k))
    end do
  end function compose

  function pconst(v) result(r)
    real(dp), intent(in) :: v
    type(poly_t) :: r
    allocate (r%c(0:0))
    r%c(0) = v
  end function pconst

  function pstr(p) result(s)
    type(poly_t), intent(in) :: p
    character(len=120) :: s
    character(len=24) :: term
    character(len=8) :: num
    integer :: k
    logical :: first
    s = ''
    first = .true.
    do k = ubound(p%c,1), 0, -1
      if (p%c(k) == 0.0_dp .and. .not. (k == 0 .and. first)) cycle
      if (first) then
        write (num, '(f8.2)') p%c(k)
        term = adjustl(num)
      else if (p%c(k) < 0.0_dp) then
        write (num, '(f8.2)') -p%c(k)
        term = ' - ' // adjustl(num)
      else
        write (num, '(f8.2)') p%c(k)
        term = ' + ' // adjustl(num)
      end if
      if (k == 1) then
        term = trim(term) // 'x'
      else if (k > 1) then
        write (term, '(a,a,i0)') trim(term), 'x^', k
      end if
      s = trim(s) // trim(term)
      first = .false.
    end do
  end function pstr
end module polyalg
