module poly_algebra
  use poly_eval_kinds
  implicit none
  private
  public :: poly, new_poly, degree, operator(+), operator(-), operator(*), assignment(=), &
            eval, show, derivative, free_poly, horner

  type poly
    integer :: deg = -1
    real(dp), pointer :: c(:) => null()
  end type poly

  interface operator(+)
    module procedure poly_add
  end interface
  interface operator(-)
    module procedure poly_sub, poly_neg
  end interface
  interface operator(*)
    module procedure poly_mul, scal_mul
  end interface
  interface assignment(=)
    module procedure poly_assign, poly_from_real
  end interface
  interface eval
    module procedure eval_sp, eval_dp
  end interface

contains

  function new_poly(coef) result(p)
    real(dp), intent(in) :: coef(:)
    type(poly) :: p
    allocate(p%c(0:size(coef)-1))
    p%c = coef
    p%deg = size(coef) - 1
    call trim_poly(p)
  end function new_poly

  subroutine trim_poly(p)
    type(poly), intent(inout) :: p
    real(dp), pointer :: t(:)
    integer :: d
    d = p%deg
    do while (d > 0)
      if (p%c(d) /= 0.0_dp) exit
      d = d - 1
    end do
    if (d /= p%deg) then
      allocate(t(0:d))
      t = p%c(0:d)
      deallocate(p%c)
      p%c => t
      p%deg = d
    end if
  end subroutine trim_poly

  integer function degree(p)
    type(poly), intent(in) :: p
    degree = p%deg
  end function degree

  subroutine poly_assign(lhs, rhs)
    type(poly), intent(inout) :: lhs
    type(poly), intent(in) :: rhs
    real(dp), pointer :: t(:)
    allocate(t(0:rhs%deg))
    t = rhs%c(0:rhs%deg)
    if (associated(lhs%c)) deallocate(lhs%c)
    lhs%c => t
    lhs%deg = rhs%deg
  end subroutine poly_assign

  subroutine poly_from_real(lhs, r)
    type(poly), intent(inout) :: lhs
    real(dp), intent(in) :: r
    if (associated(lhs%c)) deallocate(lhs%c)
    allocate(lhs%c(0:0))
    lhs%c(0) = r
    lhs%deg = 0
  end subroutine poly_from_real

  function poly_add(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    integer :: n
    n = max(a%deg, b%deg)
    allocate(r%c(0:n))
    r%c = 0.0_dp
    r%c(0:a%deg) = a%c
    r%c(0:b%deg) = r%c(0:b%deg) + b%c
    r%deg = n
    call trim_poly(r)
  end function poly_add

  function poly_neg(a) result(r)
    type(poly), intent(in) :: a
    type(poly) :: r
    allocate(r%c(0:a%deg))
    r%c = -a%c
    r%deg = a%deg
  end function poly_neg

  function poly_sub(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    r = a + (-b)
  end function poly_sub

  function poly_mul(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    integer :: i
    allocate(r%c(0:a%deg + b%deg))
    r%c = 0.0_dp
    do i = 0, a%deg
      r%c(i:i+b%deg) = r%c(i:i+b%deg) + a%c(i) * b%c
    end do
    r%deg = a%deg + b%deg
    call trim_poly(r)
  end function poly_mul

  function scal_mul(s, a) result(r)
    real(dp), intent(in) :: s
    type(poly), intent(in) :: a
    type(poly) :: r
    allocate(r%c(0:a%deg))
    r%c = s * a%c
    r%deg = a%deg
    call trim_poly(r)
  end function scal_mul

  function derivative(a) result(r)
    type(poly), intent(in) :: a
    type(poly) :: r
    integer :: i
    if (a%deg == 0) then
      allocate(r%c(0:0)); r%c = 0.0_dp; r%deg = 0
      return
    end if
    allocate(r%c(0:a%deg-1))
    r%c = (/ (i * a%c(i), i = 1, a%deg) /)
    r%deg = a%deg - 1
  end function derivative

  real(sp) function eval_sp(p, x)
    type(poly), intent(in) :: p
    real(sp), intent(in) :: x
    eval_sp = horner(real(p%c, sp), x)
  end function eval_sp

  real(dp) function eval_dp(p, x)
    type(poly), intent(in) :: p
    real(dp), intent(in) :: x
    eval_dp = horner(p%c, x)
  end function eval_dp

  subroutine show(label, p)
    character(len=*), intent(in) :: label
    type(poly), intent(in) :: p
    character(len=200) :: buf
    character(len=24) :: term
    integer :: i, pos
    buf = ''
    pos = 1
    do i = p%deg, 0, -1
      if (p%c(i) == 0.0_dp .and. p%deg > 0) cycle
      if (i == 0) then
        write (term, '(sp,f8.2)') p%c(i)
      else if (i == 1) then
        write (term, '(sp,f8.2,a)') p%c(i), 'x'
      else
        write (term, '(sp,f8.2,a,ss,i0)') p%c(i), 'x^', i
      end if
      term = adjustl(term)
      buf(pos:) = ' ' // trim(term)
      pos = len_trim(buf) + 1
    end do
    print '(a,a,i2,a,a)', label, ' (deg', p%deg, '):', trim(buf)
  end subroutine show

  subroutine free_poly(p)
    type(poly), intent(inout) :: p
    if (associated(p%c)) deallocate(p%c)
    nullify(p%c)
    p%deg = -1
  end subroutine free_poly
end module poly_algebra
