module umeas
  implicit none
  private
  integer, parameter, public :: dp = kind(1.0d0)
  ! exponents of metre, kilogram, second
  type, public :: dim3
     integer :: e(3) = 0
  end type dim3
  type, public :: qty
     real(dp) :: v = 0.0_dp
     type(dim3) :: d
  end type qty
  type, public :: imperial_len
     real(dp) :: feet = 0.0_dp
  end type imperial_len
  real(dp), parameter :: ft_per_m = 3.280839895_dp
  real(dp), save, public :: approx_tol = 1.0e-9_dp

  public :: operator(+), operator(-), operator(*), operator(/)
  public :: operator(==), operator(<), operator(.approx.), operator(/=)
  public :: assignment(=), metres, kilograms, seconds, show, same_dim

  interface operator(+)
     module procedure q_add
  end interface
  interface operator(-)
     module procedure q_sub, q_neg
  end interface
  interface operator(*)
     module procedure q_mul, q_scale_l, q_scale_r
  end interface
  interface operator(/)
     module procedure q_div
  end interface
  interface operator(==)
     module procedure q_eq, d_eq
  end interface
  interface operator(/=)
     module procedure q_ne
  end interface
  interface operator(<)
     module procedure q_lt
  end interface
  interface operator(.approx.)
     module procedure q_approx
  end interface
  interface assignment(=)
     module procedure imp_from_q, q_from_imp
  end interface
contains
  function metres(x) result(q)
    real(dp), intent(in) :: x
    type(qty) :: q
    q%v = x; q%d%e = (/ 1, 0, 0 /)
  end function
  function kilograms(x) result(q)
    real(dp), intent(in) :: x
    type(qty) :: q
    q%v = x; q%d%e = (/ 0, 1, 0 /)
  end function
  function seconds(x) result(q)
    real(dp), intent(in) :: x
    type(qty) :: q
    q%v = x; q%d%e = (/ 0, 0, 1 /)
  end function
  logical function same_dim(a, b)
    type(qty), intent(in) :: a, b
    same_dim = all(a%d%e == b%d%e)
  end function
  logical function d_eq(a, b)
    type(dim3), intent(in) :: a, b
    d_eq = all(a%e == b%e)
  end function
  subroutine check(a, b, what)
    type(qty), intent(in) :: a, b
    character(len=*), intent(in) :: what
    if (.not. same_dim(a, b)) then
       print '(3a,3i3,a,3i3)', 'dimension mismatch in ', what, ':', a%d%e, ' vs', b%d%e
    end if
  end subroutine
  function q_add(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    call check(a, b, '+')
    c%v = a%v + b%v; c%d = a%d
  end function
  function q_sub(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    call check(a, b, '-')
    c%v = a%v - b%v; c%d = a%d
  end function
  function q_neg(a) result(c)
    type(qty), intent(in) :: a
    type(qty) :: c
    c%v = -a%v; c%d = a%d
  end function
  function q_mul(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    c%v = a%v * b%v; c%d%e = a%d%e + b%d%e
  end function
  function q_scale_l(s, a) result(c)
    real(dp), intent(in) :: s
    type(qty), intent(in) :: a
    type(qty) :: c
    c%v = s * a%v; c%d = a%d
  end function
  function q_scale_r(a, s) result(c)
    type(qty), intent(in) :: a
    real(dp), intent(in) :: s
    type(qty) :: c
    c = q_scale_l(s, a)
  end function
  function q_div(a, b) result(c)
    type(qty), intent(in) :: a, b
    type(qty) :: c
    c%v = a%v / b%v; c%d%e = a%d%e - b%d%e
  end function
  logical function q_eq(a, b)
    type(qty), intent(in) :: a, b
    q_eq = same_dim(a, b) .and. a%v == b%v
  end function
  logical function q_ne(a, b)
    type(qty), intent(in) :: a, b
    q_ne = .not. (a == b)
  end function
  logical function q_lt(a, b)
    type(qty), intent(in) :: a, b
    call check(a, b, '<')
    q_lt = a%v < b%v
  end function
  logical function q_approx(a, b)
    type(qty), intent(in) :: a, b
    q_approx = same_dim(a, b) .and. &
         abs(a%v - b%v) <= approx_tol * max(abs(a%v), abs(b%v), 1.0_dp)
  end function
  subroutine imp_from_q(lhs, rhs)
    type(imperial_len), intent(out) :: lhs
    type(qty), intent(in) :: rhs
    if (.not. all(rhs%d%e == (/ 1, 0, 0 /))) then
       print *, 'not a length'
       lhs%feet = -1.0_dp
    else
       lhs%feet = rhs%v * ft_per_m
    end if
  end subroutine
  subroutine q_from_imp(lhs, rhs)
    type(qty), intent(out) :: lhs
    type(imperial_len), intent(in) :: rhs
    lhs = metres(rhs%feet / ft_per_m)
  end subroutine
  subroutine show(label, q)
    character(len=*), intent(in) :: label
    type(qty), intent(in) :: q
    character(len=2), parameter :: sym(3) = (/ 'm ', 'kg', 's ' /)
    character(len=40) :: buf
    integer :: k, n
    buf = ''
    n = 0
    do k = 1, 3
       if (q%d%e(k) /= 0) then
          write (buf(n+1:), '(a,a,i0,a)') trim(sym(k)), '^', q%d%e(k), ' '
          n = len_trim(buf) + 1
       end if
    end do
    write (*, '(a12,1x,es14.6,2x,a)') label, q%v, trim(buf)
  end subroutine
end module umeas
