! A tokenizer (INDEX, SCAN, VERIFY) and a recursive-descent evaluator.
module tokenizer
  implicit none
  integer, parameter :: tk_num = 1, tk_op = 2, tk_lpar = 3, tk_rpar = 4, tk_end = 5, tk_bad = 6
  type token
    integer :: kind
    real :: value
    character(len=1) :: op
  end type token
  integer, parameter :: maxtok = 100
  type(token), save :: toks(maxtok)
  integer, save :: ntok = 0, pos = 0
contains
  subroutine tokenize(s, ok)
    character(len=*), intent(in) :: s
    logical, intent(out) :: ok
    integer :: i, j, l
    character(len=*), parameter :: digits = '0123456789.'
    ok = .true.
    ntok = 0
    i = 1
    l = len_trim(s)
    do while (i <= l)
      if (s(i:i) == ' ') then
        i = i + 1
        cycle
      end if
      ntok = ntok + 1
      if (index(digits, s(i:i)) > 0) then
        j = verify(s(i:l), digits)
        if (j == 0) then
          j = l + 1
        else
          j = i + j - 1
        end if
        toks(ntok)%kind = tk_num
        read(s(i:j-1), *) toks(ntok)%value
        toks(ntok)%op = ' '
        i = j
      else if (scan(s(i:i), '+-*/^') == 1) then
        toks(ntok) = token(tk_op, 0.0, s(i:i))
        i = i + 1
      else if (s(i:i) == '(') then
        toks(ntok) = token(tk_lpar, 0.0, '(')
        i = i + 1
      else if (s(i:i) == ')') then
        toks(ntok) = token(tk_rpar, 0.0, ')')
        i = i + 1
      else
        toks(ntok) = token(tk_bad, 0.0, s(i:i))
        ok = .false.
        return
      end if
    end do
    ntok = ntok + 1
    toks(ntok) = token(tk_end, 0.0, ' ')
    pos = 1
  end subroutine tokenize
end module tokenizer

module evaluator
  use tokenizer
  implicit none
  logical, save :: err = .false.
contains
  recursive function expr() result(v)
    real :: v
    v = term()
    do while (toks(pos)%kind == tk_op .and. (toks(pos)%op == '+' .or. toks(pos)%op == '-'))
      if (toks(pos)%op == '+') then
        pos = pos + 1
        v = v + term()
      else
        pos = pos + 1
        v = v - term()
      end if
    end do
  end function expr

  recursive function term() result(v)
    real :: v
    character(len=1) :: o
    v = power()
    do while (toks(pos)%kind == tk_op .and. index('*/', toks(pos)%op) > 0)
      o = toks(pos)%op
      pos = pos + 1
      select case (o)
      case ('*')
        v = v * power()
      case ('/')
        v = v / power()
      end select
    end do
  end function term

  recursive function power() result(v)
    real :: v
    v = factor()
    if (toks(pos)%kind == tk_op .and. toks(pos)%op == '^') then
      pos = pos + 1
      v = v ** power()
    end if
  end function power

  recursive function factor() result(v)
    real :: v
    select case (toks(pos)%kind)
    case (tk_num)
      v = toks(pos)%value
      pos = pos + 1
    case (tk_lpar)
      pos = pos + 1
      v = expr()
      if (toks(pos)%kind /= tk_rpar) then
        err = .true.
      else
        pos = pos + 1
      end if
    case (tk_op)
      if (toks(pos)%op == '-') then
        pos = pos + 1
        v = -factor()
      else
        err = .true.
        v = 0
      end if
    case default
      err = .true.
      v = 0
    end select
  end function factor

  subroutine evaluate(s)
    character(len=*), intent(in) :: s
    logical :: ok
    real :: v
    err = .false.
    call tokenize(s, ok)
    if (.not. ok) then
      write(*, '(3a)') 'bad character in "', trim(s), '"'
      return
    end if
    v = expr()
    if (toks(pos)%kind /= tk_end) err = .true.
    if (err) then
      write(*, '(3a)') 'syntax error in "', trim(s), '"'
    else
      write(*, '(a, t30, "= ", f12.4, " (", i0, " tokens)")') trim(s), v, ntok
    end if
  end subroutine evaluate
end module evaluator
