module expr_tree
  implicit none
  integer, parameter :: slen = 120
  type node
    character(len=1) :: op      ! '+','-','*','/','^','x','c','s','e' (sin, exp)
    real :: val
    type(node), pointer :: a => null(), b => null()
  end type node
contains
  function leaf_c(v) result(p)
    real, intent(in) :: v
    type(node), pointer :: p
    allocate(p); p%op = 'c'; p%val = v
  end function leaf_c
  function leaf_x() result(p)
    type(node), pointer :: p
    allocate(p); p%op = 'x'; p%val = 0
  end function leaf_x
  function mk(op, a, b) result(p)
    character(len=1), intent(in) :: op
    type(node), pointer :: a
    type(node), pointer, optional :: b
    type(node), pointer :: p
    allocate(p); p%op = op; p%val = 0
    p%a => a
    if (present(b)) p%b => b
  end function mk
  recursive function copy(t) result(p)
    type(node), pointer :: t, p
    allocate(p)
    p%op = t%op; p%val = t%val
    if (associated(t%a)) p%a => copy(t%a)
    if (associated(t%b)) p%b => copy(t%b)
  end function copy
  recursive function simplify(t) result(p)
    type(node), pointer :: t, p
    type(node), pointer :: l, r
    p => t
    if (.not. associated(t%a)) return
    l => simplify(t%a)
    if (associated(t%b)) then
      r => simplify(t%b)
    else
      r => null()
    end if
    p%a => l; p%b => r
    if (associated(r)) then
      if (l%op == 'c' .and. r%op == 'c') then
        select case (t%op)
        case ('+'); p => leaf_c(l%val + r%val)
        case ('-'); p => leaf_c(l%val - r%val)
        case ('*'); p => leaf_c(l%val * r%val)
        end select
      else if (t%op == '*' .and. (is_c(l, 0.0) .or. is_c(r, 0.0))) then
        p => leaf_c(0.0)
      else if (t%op == '*' .and. is_c(l, 1.0)) then
        p => r
      else if ((t%op == '*' .or. t%op == '^') .and. is_c(r, 1.0)) then
        p => l
      else if (t%op == '+' .and. is_c(l, 0.0)) then
        p => r
      else if ((t%op == '+' .or. t%op == '-') .and. is_c(r, 0.0)) then
        p => l
      end if
    end if
  end function simplify
  logical function is_c(t, v)
    type(node), pointer :: t
    real, intent(in) :: v
    is_c = .false.
    if (t%op == 'c') is_c = t%val == v
  end function is_c
  recursive function deriv(t) result(d)
    type(node), pointer :: t, d
    select case (t%op)
    case ('c'); d => leaf_c(0.0)
    case ('x'); d => leaf_c(1.0)
    case ('+', '-'); d => mk(t%op, deriv(t%a), deriv(t%b))
    case ('*'); d => mk('+', mk('*', deriv(t%a), copy(t%b)), mk('*', copy(t%a), deriv(t%b)))
    case ('/'); d => mk('/', mk('-', mk('*', deriv(t%a), copy(t%b)), mk('*', copy(t%a), deriv(t%b))), &
                         mk('^', copy(t%b), leaf_c(2.0)))
    case ('^'); d => mk('*', mk('*', leaf_c(t%b%val), mk('^', copy(t%a), leaf_c(t%b%val - 1)) ), deriv(t%a))
    case ('s'); d => mk('*', mk('k', copy(t%a)), deriv(t%a))
    case ('k'); d => mk('*', mk('-', leaf_c(0.0), mk('s', copy(t%a))), deriv(t%a))
    case ('e'); d => mk('*', copy(t), deriv(t%a))
    case default; d => leaf_c(0.0)
    end select
  end function deriv
  recursive function text(t) result(s)
    type(node), pointer :: t
    character(len=slen) :: s
    character(len=16) :: num
    select case (t%op)
    case ('c')
      if (t%val == aint(t%val)) then
        write (num, '(i0)') nint(t%val)
      else
        write (num, '(f8.3)') t%val
      end if
      s = adjustl(num)
    case ('x'); s = 'x'
    case ('s'); s = 'sin(' // trim(text(t%a)) // ')'
    case ('k'); s = 'cos(' // trim(text(t%a)) // ')'
    case ('e'); s = 'exp(' // trim(text(t%a)) // ')'
    case default
      s = '(' // trim(text(t%a)) // t%op // trim(text(t%b)) // ')'
    end select
  end function text
  recursive real function eval(t, x) result(v)
    type(node), pointer :: t
    real, intent(in) :: x
    select case (t%op)
    case ('c'); v = t%val
    case ('x'); v = x
    case ('+'); v = eval(t%a, x) + eval(t%b, x)
    case ('-'); v = eval(t%a, x) - eval(t%b, x)
    case ('*'); v = eval(t%a, x) * eval(t%b, x)
    case ('/'); v = eval(t%a, x) / eval(t%b, x)
    case ('^'); v = eval(t%a, x) ** eval(t%b, x)
    case ('s'); v = sin(eval(t%a, x))
    case ('k'); v = cos(eval(t%a, x))
    case ('e'); v = exp(eval(t%a, x))
    case default; v = 0
    end select
  end function eval
  recursive integer function nodes(t) result(n)
    type(node), pointer :: t
    n = 1
    if (associated(t%a)) n = n + nodes(t%a)
    if (associated(t%b)) n = n + nodes(t%b)
  end function nodes
end module expr_tree
