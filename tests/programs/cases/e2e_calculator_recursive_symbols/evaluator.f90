module evaluator
  use lexer
  implicit none
  private
  public :: evaluate, define, nvars
  type variable
    character(len=16) :: name
    real(8) :: value
  end type variable
  type(variable), allocatable, save :: vars(:)
  integer, save :: nvars = 0
  character(len=200), save :: src
  integer, save :: pos, srclen
  type(token), save :: look
  character(len=60), save :: err
contains
  subroutine define(name, value)
    character(len=*), intent(in) :: name
    real(8), intent(in) :: value
    type(variable), allocatable :: tmp(:)
    integer :: i
    if (.not. allocated(vars)) allocate(vars(0))
    do i = 1, nvars
      if (vars(i)%name == name) then
        vars(i)%value = value
        return
      end if
    end do
    allocate(tmp(nvars + 1))
    tmp(1:nvars) = vars
    tmp(nvars + 1) = variable(name, value)
    call move(tmp)
  contains
    subroutine move(t)
      type(variable), intent(in) :: t(:)
      deallocate(vars)
      allocate(vars(size(t)))
      vars = t
      nvars = size(t)
    end subroutine move
  end subroutine define

  subroutine advance()
    call next_token(src(1:srclen), pos, look)
  end subroutine advance

  subroutine evaluate(text, value, message)
    character(len=*), intent(in) :: text
    real(8), intent(out) :: value
    character(len=*), intent(out) :: message
    character(len=len(text)) :: tmp
    tmp = text
    srclen = len(squeeze(tmp))
    src = squeeze(tmp)
    pos = 1
    err = ' '
    call advance()
    value = expr()
    if (look%kind /= t_end .and. err == ' ') err = 'trailing input at ' // trim(look%text)
    message = err
  end subroutine evaluate

  recursive real(8) function expr() result(v)
    character :: op
    v = term()
    do while (look%kind == t_op .and. scan(look%text(1:1), '+-') > 0)
      op = look%text(1:1)
      call advance()
      select case (op)
      case ('+')
        v = v + term()
      case default
        v = v - term()
      end select
    end do
  end function expr

  recursive real(8) function term() result(v)
    real(8) :: d
    character :: op
    v = power()
    do while (look%kind == t_op .and. (look%text == '*' .or. look%text == '/'))
      op = look%text(1:1)
      call advance()
      d = power()
      if (op == '*') then
        v = v * d
      else if (d == 0d0) then
        if (err == ' ') err = 'division by zero'
        v = 0d0
      else
        v = v / d
      end if
    end do
  end function term

  recursive real(8) function power() result(v)
    v = unary()
    if (look%kind == t_op .and. look%text == '^') then
      call advance()
      v = v ** power()
    end if
  end function power

  recursive real(8) function unary() result(v)
    if (look%kind == t_op .and. look%text == '-') then
      call advance()
      v = -unary()
    else
      v = primary()
    end if
  end function unary

  recursive real(8) function primary() result(v)
    character(len=16) :: name
    real(8) :: args(4)
    integer :: nargs, i
    v = 0d0
    select case (look%kind)
    case (t_num)
      v = look%value
      call advance()
    case (t_lpar)
      call advance()
      v = expr()
      call expect(t_rpar)
    case (t_name)
      name = look%text
      call advance()
      if (look%kind == t_lpar) then
        call advance()
        nargs = 0
        do
          nargs = nargs + 1
          args(nargs) = expr()
          if (look%kind /= t_comma) exit
          call advance()
        end do
        call expect(t_rpar)
        v = apply(name, args(1:nargs))
      else
        do i = 1, nvars
          if (vars(i)%name == name) then
            v = vars(i)%value
            return
          end if
        end do
        if (err == ' ') err = 'unknown variable ' // name
      end if
    case default
      if (err == ' ') err = 'unexpected ' // trim(look%text)
      call advance()
    end select
  end function primary

  subroutine expect(kind)
    integer, intent(in) :: kind
    if (look%kind /= kind) then
      if (err == ' ') err = 'missing )'
    else
      call advance()
    end if
  end subroutine expect

  real(8) function apply(name, a)
    character(len=*), intent(in) :: name
    real(8), intent(in) :: a(:)
    select case (name)
    case ('sqrt')
      apply = sqrt(a(1))
    case ('max')
      apply = maxval(a)
    case ('min')
      apply = minval(a)
    case ('hypot')
      apply = sqrt(sum(a**2))
    case ('avg')
      apply = sum(a) / size(a)
    case default
      apply = 0d0
      if (err == ' ') err = 'unknown function ' // trim(name)
    end select
  end function apply
end module evaluator
