module units_mod
  implicit none
  private
  public :: quantity, qty, operator(+), operator(-), operator(*), operator(/), &
            operator(==), operator(<), assignment(=), last_status, reset_status, show
  type quantity
     real(8) :: v = 0d0
     integer :: dim(3) = 0   ! metre, kilogram, second exponents
  end type quantity
  integer, save :: status = 0
  interface operator(+)
     module procedure q_add
  end interface
  interface operator(-)
     module procedure q_sub, q_neg
  end interface
  interface operator(*)
     module procedure q_mul, q_scale, q_scale_l
  end interface
  interface operator(/)
     module procedure q_div
  end interface
  interface operator(==)
     module procedure q_eq
  end interface
  interface operator(<)
     module procedure q_lt
  end interface
  interface assignment(=)
     module procedure q_from_real, real_from_q
  end interface
contains
  function qty(v, m, kg, s) result(q)
    real(8), intent(in) :: v
    integer, intent(in), optional :: m, kg, s
    type(quantity) :: q
    q%v = v
    if (present(m)) q%dim(1) = m
    if (present(kg)) q%dim(2) = kg
    if (present(s)) q%dim(3) = s
  end function qty
  integer function last_status()
    last_status = status
  end function last_status
  subroutine reset_status()
    status = 0
  end subroutine reset_status
  subroutine check(a, b, code)
    type(quantity), intent(in) :: a, b
    integer, intent(in) :: code
    if (any(a%dim /= b%dim)) status = code
  end subroutine check
  function q_add(a, b) result(c)
    type(quantity), intent(in) :: a, b
    type(quantity) :: c
    call check(a, b, 1)
    c%v = a%v + b%v
    c%dim = a%dim
  end function q_add
  function q_sub(a, b) result(c)
    type(quantity), intent(in) :: a, b
    type(quantity) :: c
    call check(a, b, 2)
    c = quantity(a%v - b%v, a%dim)
  end function q_sub
  function q_neg(a) result(c)
    type(quantity), intent(in) :: a
    type(quantity) :: c
    c = quantity(-a%v, a%dim)
  end function q_neg
  elemental function q_mul(a, b) result(c)
    type(quantity), intent(in) :: a, b
    type(quantity) :: c
    c%v = a%v * b%v
    c%dim = a%dim + b%dim
  end function q_mul
  function q_scale(r, a) result(c)
    real(8), intent(in) :: r
    type(quantity), intent(in) :: a
    type(quantity) :: c
    c = quantity(r * a%v, a%dim)
  end function q_scale
  function q_scale_l(a, r) result(c)
    type(quantity), intent(in) :: a
    real(8), intent(in) :: r
    type(quantity) :: c
    c = q_scale(r, a)
  end function q_scale_l
  function q_div(a, b) result(c)
    type(quantity), intent(in) :: a, b
    type(quantity) :: c
    if (b%v == 0d0) then
       status = 3
       c = quantity(0d0, a%dim - b%dim)
    else
       c = quantity(a%v / b%v, a%dim - b%dim)
    end if
  end function q_div
  logical function q_eq(a, b)
    type(quantity), intent(in) :: a, b
    call check(a, b, 4)
    q_eq = all(a%dim == b%dim) .and. abs(a%v - b%v) <= 1d-12 * max(abs(a%v), abs(b%v))
  end function q_eq
  logical function q_lt(a, b)
    type(quantity), intent(in) :: a, b
    call check(a, b, 5)
    q_lt = a%v < b%v
  end function q_lt
  subroutine q_from_real(q, r)
    type(quantity), intent(out) :: q
    real(8), intent(in) :: r
    q%v = r
    q%dim = 0
  end subroutine q_from_real
  subroutine real_from_q(r, q)
    real(8), intent(out) :: r
    type(quantity), intent(in) :: q
    if (any(q%dim /= 0)) status = 6
    r = q%v
  end subroutine real_from_q
  subroutine show(label, q)
    character(*), intent(in) :: label
    type(quantity), intent(in) :: q
    character(len=40) :: u
    integer :: i
    character(len=2), parameter :: sym(3) = (/ 'm ', 'kg', 's ' /)
    u = ''
    do i = 1, 3
       if (q%dim(i) /= 0) then
          write (u(len_trim(u)+2:), '(a,"^",i0)') trim(sym(i)), q%dim(i)
       end if
    end do
    write (*, '(a12,1x,es14.6,1x,a)') label, q%v, trim(adjustl(u))
  end subroutine show
end module units_mod
