! Infix expressions from internal strings to reverse Polish by the
! shunting-yard method and evaluated: two stack types with allocatable
! arrays that grow, generic push and pop, SELECT CASE on characters.
module expr_stack
  implicit none
  private
  public :: token, tok_stack, num_stack, push, pop, top, is_empty, tokenize, &
            TK_NUM, TK_OP, TK_LP, TK_RP
  integer, parameter :: TK_NUM = 1, TK_OP = 2, TK_LP = 3, TK_RP = 4
  type token
    integer :: kind = 0
    real(8) :: val = 0d0
    character(len=1) :: op = ' '
  end type token
  type tok_stack
    type(token), allocatable :: items(:)
    integer :: n = 0
  end type tok_stack
  type num_stack
    real(8), allocatable :: v(:)
    integer :: n = 0
  end type num_stack
  interface push
    module procedure push_tok, push_num
  end interface
  interface pop
    module procedure pop_tok, pop_num
  end interface
contains
  subroutine push_tok(s, t)
    type(tok_stack), intent(inout) :: s
    type(token), intent(in) :: t
    type(token), allocatable :: tmp(:)
    if (.not. allocated(s%items)) allocate(s%items(2))
    if (s%n == size(s%items)) then
      allocate(tmp(2*size(s%items)))
      tmp(1:s%n) = s%items(1:s%n)
      deallocate(s%items)
      allocate(s%items(size(tmp)))
      s%items = tmp
    end if
    s%n = s%n + 1
    s%items(s%n) = t
  end subroutine
  subroutine push_num(s, x)
    type(num_stack), intent(inout) :: s
    real(8), intent(in) :: x
    real(8), allocatable :: tmp(:)
    if (.not. allocated(s%v)) allocate(s%v(1))
    if (s%n == size(s%v)) then
      allocate(tmp(2*size(s%v)))
      tmp(1:s%n) = s%v(1:s%n)
      deallocate(s%v)
      allocate(s%v(size(tmp)))
      s%v = tmp
    end if
    s%n = s%n + 1
    s%v(s%n) = x
  end subroutine
  function pop_tok(s) result(t)
    type(tok_stack), intent(inout) :: s
    type(token) :: t
    t = s%items(s%n)
    s%n = s%n - 1
  end function
  function pop_num(s) result(x)
    type(num_stack), intent(inout) :: s
    real(8) :: x
    x = s%v(s%n)
    s%n = s%n - 1
  end function
  type(token) function top(s)
    type(tok_stack), intent(in) :: s
    top = s%items(s%n)
  end function
  logical function is_empty(s)
    type(tok_stack), intent(in) :: s
    is_empty = s%n == 0
  end function
  subroutine tokenize(str, toks, ntok)
    character(len=*), intent(in) :: str
    type(token), allocatable, intent(out) :: toks(:)
    integer, intent(out) :: ntok
    integer :: i, j
    allocate(toks(len(str)))
    ntok = 0
    i = 1
    do while (i <= len_trim(str))
      select case (str(i:i))
      case (' ')
        i = i + 1
        cycle
      case ('0':'9', '.')
        j = i
        do while (j < len(str))
          if (verify(str(j+1:j+1), '0123456789.') /= 0) exit
          j = j + 1
        end do
        ntok = ntok + 1
        toks(ntok)%kind = TK_NUM
        read (str(i:j), *) toks(ntok)%val
        i = j + 1
      case ('+', '-', '*', '/', '^')
        ntok = ntok + 1
        toks(ntok) = token(TK_OP, 0d0, str(i:i))
        i = i + 1
      case ('(')
        ntok = ntok + 1
        toks(ntok)%kind = TK_LP
        i = i + 1
      case (')')
        ntok = ntok + 1
        toks(ntok)%kind = TK_RP
        i = i + 1
      case default
        print *, 'bad char ', str(i:i)
        i = i + 1
      end select
    end do
  end subroutine
end module expr_stack

module evaluator
  use expr_stack
  implicit none
contains
  integer function prec(op)
    character, intent(in) :: op
    select case (op)
    case ('+', '-'); prec = 1
    case ('*', '/'); prec = 2
    case ('^'); prec = 3
    case default; prec = 0
    end select
  end function
  logical function right_assoc(op)
    character, intent(in) :: op
    right_assoc = op == '^'
  end function
  subroutine to_rpn(toks, ntok, out, nout)
    type(token), intent(in) :: toks(:)
    integer, intent(in) :: ntok
    type(token), intent(out) :: out(:)
    integer, intent(out) :: nout
    type(tok_stack) :: ops
    type(token) :: t, tt
    integer :: i
    nout = 0
    do i = 1, ntok
      t = toks(i)
      select case (t%kind)
      case (TK_NUM)
        nout = nout + 1; out(nout) = t
      case (TK_OP)
        do while (.not. is_empty(ops))
          tt = top(ops)
          if (tt%kind /= TK_OP) exit
          if (prec(tt%op) > prec(t%op) .or. &
              (prec(tt%op) == prec(t%op) .and. .not. right_assoc(t%op))) then
            nout = nout + 1; out(nout) = pop(ops)
          else
            exit
          end if
        end do
        call push(ops, t)
      case (TK_LP)
        call push(ops, t)
      case (TK_RP)
        do
          tt = top(ops)
          if (tt%kind == TK_LP) exit
          nout = nout + 1; out(nout) = pop(ops)
        end do
        t = pop(ops)
      end select
    end do
    do while (.not. is_empty(ops))
      nout = nout + 1; out(nout) = pop(ops)
    end do
  end subroutine
  real(8) function eval_rpn(rpn, n) result(r)
    type(token), intent(in) :: rpn(:)
    integer, intent(in) :: n
    type(num_stack) :: st
    real(8) :: a, b
    integer :: i
    do i = 1, n
      if (rpn(i)%kind == TK_NUM) then
        call push(st, rpn(i)%val)
      else
        b = pop(st); a = pop(st)
        select case (rpn(i)%op)
        case ('+'); call push(st, a + b)
        case ('-'); call push(st, a - b)
        case ('*'); call push(st, a * b)
        case ('/'); call push(st, a / b)
        case ('^'); call push(st, a ** b)
        end select
      end if
    end do
    r = pop(st)
  end function
  function rpn_string(rpn, n) result(s)
    type(token), intent(in) :: rpn(:)
    integer, intent(in) :: n
    character(len=80) :: s
    character(len=12) :: buf
    integer :: i
    s = ''
    do i = 1, n
      if (rpn(i)%kind == TK_NUM) then
        write (buf, '(f0.1)') rpn(i)%val
        s = trim(s) // ' ' // trim(buf)
      else
        s = trim(s) // ' ' // rpn(i)%op
      end if
    end do
    s = adjustl(s)
  end function
end module evaluator

program calc
  use evaluator
  implicit none
  character(len=40), parameter :: exprs(6) = (/ &
     '1 + 2 * 3                  ', '(1 + 2) * 3                ', &
     '2 ^ 3 ^ 2                  ', '10 / 4 - 1.5               ', &
     '((7))                      ', '3 + 4 * 2 / (1 - 5) ^ 2 ^ 3' /)
  type(token), allocatable :: toks(:), rpn(:)
  integer :: i, nt, nr
  do i = 1, size(exprs)
    call tokenize(exprs(i), toks, nt)
    allocate(rpn(nt))
    call to_rpn(toks, nt, rpn, nr)
    write (*, '(a, " => ", a)') trim(exprs(i)), trim(rpn_string(rpn, nr))
    write (*, '(a, f14.6)') '   value:', eval_rpn(rpn, nr)
    deallocate(rpn)
  end do
end program calc
