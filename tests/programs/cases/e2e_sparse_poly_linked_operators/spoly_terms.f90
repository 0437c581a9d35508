module sparse_poly
  implicit none
  private
  type term
     integer :: expo
     real(8) :: coef
     type(term), pointer :: next => null()
  end type term
  type, public :: poly
     private
     type(term), pointer :: head => null()
  end type poly
  public :: operator(+), operator(-), operator(*), assignment(=), operator(.eval.), operator(==)
  public :: poly_print, poly_free, deriv, monomial, nterms, degree
  interface operator(+)
     module procedure add_pp
  end interface
  interface operator(-)
     module procedure sub_pp, neg_p
  end interface
  interface operator(*)
     module procedure mul_pp, mul_sp
  end interface
  interface assignment(=)
     module procedure assign_pp, assign_const
  end interface
  interface operator(.eval.)
     module procedure eval_p
  end interface
  interface operator(==)
     module procedure eq_pp
  end interface
contains
  function monomial(c, e) result(p)
    real(8), intent(in) :: c
    integer, intent(in) :: e
    type(poly) :: p
    nullify(p%head)
    if (c /= 0) call add_term(p, e, c)
  end function monomial

  ! insert keeping descending exponents, merging equal ones, dropping zeros
  subroutine add_term(p, e, c)
    type(poly), intent(inout) :: p
    integer, intent(in) :: e
    real(8), intent(in) :: c
    type(term), pointer :: cur, prev, t
    nullify(prev)
    cur => p%head
    do while (associated(cur))
       if (cur%expo <= e) exit
       prev => cur
       cur => cur%next
    end do
    if (associated(cur)) then
       if (cur%expo == e) then
          cur%coef = cur%coef + c
          if (cur%coef == 0) then
             if (associated(prev)) then
                prev%next => cur%next
             else
                p%head => cur%next
             end if
             deallocate(cur)
          end if
          return
       end if
    end if
    allocate(t)
    t%expo = e
    t%coef = c
    t%next => cur
    if (associated(prev)) then
       prev%next => t
    else
       p%head => t
    end if
  end subroutine add_term

  subroutine copy_into(p, q)
    type(poly), intent(in) :: p
    type(poly), intent(out) :: q
    type(term), pointer :: t
    t => p%head
    do while (associated(t))
       call add_term(q, t%expo, t%coef)
       t => t%next
    end do
  end subroutine copy_into

  function add_pp(a, b) result(c)
    type(poly), intent(in) :: a, b
    type(poly) :: c
    type(term), pointer :: t
    call copy_into(a, c)
    t => b%head
    do while (associated(t))
       call add_term(c, t%expo, t%coef)
       t => t%next
    end do
  end function add_pp

  recursive function neg_p(a) result(c)
    type(poly), intent(in) :: a
    type(poly) :: c
    c%head => null()
    c = mul_sp(-1d0, a)
  end function neg_p

  function sub_pp(a, b) result(c)
    type(poly), intent(in) :: a, b
    type(poly) :: c
    c = a + (-b)
  end function sub_pp

  function mul_sp(s, a) result(c)
    real(8), intent(in) :: s
    type(poly), intent(in) :: a
    type(poly) :: c
    type(term), pointer :: t
    nullify(c%head)
    t => a%head
    do while (associated(t))
       call add_term(c, t%expo, s * t%coef)
       t => t%next
    end do
  end function mul_sp

  function mul_pp(a, b) result(c)
    type(poly), intent(in) :: a, b
    type(poly) :: c
    type(term), pointer :: s, t
    nullify(c%head)
    s => a%head
    do while (associated(s))
       t => b%head
       do while (associated(t))
          call add_term(c, s%expo + t%expo, s%coef * t%coef)
          t => t%next
       end do
       s => s%next
    end do
  end function mul_pp

  subroutine assign_pp(lhs, rhs)
    type(poly), intent(inout) :: lhs
    type(poly), intent(in) :: rhs
    type(poly) :: tmp
    call copy_into(rhs, tmp)
    call poly_free(lhs)
    lhs%head => tmp%head
  end subroutine assign_pp

  subroutine assign_const(lhs, c)
    type(poly), intent(inout) :: lhs
    real(8), intent(in) :: c
    call poly_free(lhs)
    if (c /= 0) call add_term(lhs, 0, c)
  end subroutine assign_const

  real(8) function eval_p(p, x)
    type(poly), intent(in) :: p
    real(8), intent(in) :: x
    type(term), pointer :: t
    eval_p = 0
    t => p%head
    do while (associated(t))
       eval_p = eval_p + t%coef * x**t%expo
       t => t%next
    end do
  end function eval_p

  logical function eq_pp(a, b)
    type(poly), intent(in) :: a, b
    type(term), pointer :: s, t
    s => a%head; t => b%head
    eq_pp = .false.
    do while (associated(s) .and. associated(t))
       if (s%expo /= t%expo .or. abs(s%coef - t%coef) > 1d-12) return
       s => s%next; t => t%next
    end do
    eq_pp = .not. (associated(s) .or. associated(t))
  end function eq_pp

  function deriv(p) result(d)
    type(poly), intent(in) :: p
    type(poly) :: d
    type(term), pointer :: t
    nullify(d%head)
    t => p%head
    do while (associated(t))
       if (t%expo /= 0) call add_term(d, t%expo - 1, t%coef * t%expo)
       t => t%next
    end do
  end function deriv

  integer function nterms(p)
    type(poly), intent(in) :: p
    type(term), pointer :: t
    nterms = 0
    t => p%head
    do while (associated(t))
       nterms = nterms + 1
       t => t%next
    end do
  end function nterms

  integer function degree(p)
    type(poly), intent(in) :: p
    degree = -1
    if (associated(p%head)) degree = p%head%expo
  end function degree

  subroutine poly_free(p)
    type(poly), intent(inout) :: p
    type(term), pointer :: t
    do while (associated(p%head))
       t => p%head
       p%head => t%next
       deallocate(t)
    end do
  end subroutine poly_free

  subroutine poly_print(name, p)
    character(len=*), intent(in) :: name
    type(poly), intent(in) :: p
    type(term), pointer :: t
    character(len=400) :: buf
    character(len=30) :: piece
    buf = ''
    t => p%head
    if (.not. associated(t)) buf = '0'
    do while (associated(t))
       if (t%expo == 0) then
          write(piece, '(SP,F0.2)') t%coef
       else if (t%expo == 1) then
          write(piece, '(SP,F0.2,A)') t%coef, 'x'
       else
          write(piece, '(SP,F0.2,A,I0)') t%coef, 'x^', t%expo
       end if
       buf = trim(buf) // ' ' // trim(piece)
       t => t%next
    end do
    write(*,'(A,A,A)') name, ' =', trim(buf)
  end subroutine poly_print
end module sparse_poly
