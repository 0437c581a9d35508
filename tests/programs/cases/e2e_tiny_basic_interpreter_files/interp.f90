module tiny_interp
  use tiny_lexer
  implicit none
  private
  public :: load_line, run_program

  integer, parameter :: maxlines = 100, maxtok = 40
  type program_line
    integer :: label
    integer :: ntok
    type(token) :: toks(maxtok)
  end type program_line

  type(program_line), save :: prog(maxlines)
  integer, save :: nlines = 0
  real, save :: vars(26) = 0.0
  ! parser state
  integer :: pos, cur
  integer :: gosub_stack(10), gsp = 0

contains

  subroutine load_line(text, ok)
    character(len=*), intent(in) :: text
    logical, intent(out) :: ok
    type(program_line) :: pl
    integer :: ierr, i, j
    call tokenize(text, pl%toks, pl%ntok, ierr)
    ok = ierr == 0 .and. pl%ntok >= 2
    if (.not. ok) return
    ok = pl%toks(1)%kind == tk_num
    if (.not. ok) return
    pl%label = nint(pl%toks(1)%value)
    ! keep lines sorted by label (insertion)
    i = nlines
    do while (i >= 1)
      if (prog(i)%label <= pl%label) exit
      i = i - 1
    end do
    do j = nlines, i + 1, -1
      prog(j+1) = prog(j)
    end do
    prog(i+1) = pl
    nlines = nlines + 1
  end subroutine load_line

  integer function find_label(lab)
    integer, intent(in) :: lab
    integer :: i
    find_label = 0
    do i = 1, nlines
      if (prog(i)%label == lab) then
        find_label = i
        return
      end if
    end do
  end function find_label

  function peek() result(t)
    type(token) :: t
    if (pos <= prog(cur)%ntok) then
      t = prog(cur)%toks(pos)
    else
      t = token(tk_end, ' ', 0.0)
    end if
  end function peek

  logical function accept(op)
    character(len=*), intent(in) :: op
    type(token) :: t
    t = peek()
    accept = t%kind == tk_op .and. t%text == op
    if (accept) pos = pos + 1
  end function accept

  recursive function expr() result(v)
    real :: v
    v = term()
    do
      if (accept('+')) then
        v = v + term()
      else if (accept('-')) then
        v = v - term()
      else
        exit
      end if
    end do
  end function expr

  recursive function term() result(v)
    real :: v, d
    v = power()
    do
      if (accept('*')) then
        v = v * power()
      else if (accept('/')) then
        d = power()
        if (d == 0.0) then
          write(*,'(a,i0)') '?division by zero in line ', prog(cur)%label
          v = 0.0
        else
          v = v / d
        end if
      else
        exit
      end if
    end do
  end function term

  recursive function power() result(v)
    real :: v
    v = unary()
    if (accept('^')) v = v ** power()
  end function power

  recursive function unary() result(v)
    real :: v
    type(token) :: t
    if (accept('-')) then
      v = -unary()
      return
    end if
    t = peek()
    pos = pos + 1
    select case (t%kind)
    case (tk_num)
      v = t%value
    case (tk_name)
      select case (t%text)
      case ('ABS')
        v = abs(paren())
      case ('SQR')
        v = sqrt(paren())
      case ('INT')
        v = aint(paren())
      case default
        v = vars(iachar(t%text(1:1)) - iachar('A') + 1)
      end select
    case default
      if (t%kind == tk_op .and. t%text == '(') then
        v = expr()
        if (.not. accept(')')) write(*,*) '?missing )'
      else
        write(*,'(a,i0)') '?syntax error in line ', prog(cur)%label
        v = 0.0
      end if
    end select
  end function unary

  recursive function paren() result(v)
    real :: v
    if (.not. accept('(')) write(*,*) '?expected ('
    v = expr()
    if (.not. accept(')')) write(*,*) '?expected )'
  end function paren

  logical function condition()
    real :: a, b
    type(token) :: t
    a = expr()
    t = peek()
    pos = pos + 1
    b = expr()
    select case (trim(t%text))
    case ('=');  condition = a == b
    case ('<>'); condition = a /= b
    case ('<');  condition = a < b
    case ('>');  condition = a > b
    case ('<='); condition = a <= b
    case ('>='); condition = a >= b
    case default
      condition = .false.
    end select
  end function condition

  subroutine run_program(max_steps)
    integer, intent(in) :: max_steps
    integer :: steps, next, target
    type(token) :: kw, t
    character(len=132) :: outbuf
    integer :: olen, vi
    real :: v
    character(len=16) :: numtxt
    cur = 1
    steps = 0
    do while (cur >= 1 .and. cur <= nlines)
      steps = steps + 1
      if (steps > max_steps) then
        write(*,'(a)') '?step limit'
        return
      end if
      next = cur + 1
      pos = 2
      kw = peek()
      pos = 3
      select case (kw%text)
      case ('LET')
        t = peek()
        vi = iachar(t%text(1:1)) - iachar('A') + 1
        pos = pos + 1
        if (.not. accept('=')) write(*,*) '?expected ='
        vars(vi) = expr()
      case ('PRINT')
        outbuf = ' '
        olen = 0
        do
          t = peek()
          if (t%kind == tk_end) exit
          if (t%kind == tk_str) then
            outbuf(olen+1:) = t%text
            olen = olen + len_trim(t%text)
            pos = pos + 1
          else
            v = expr()
            if (v == aint(v) .and. abs(v) < 1.0e7) then
              write(numtxt, '(i0)') nint(v)
            else
              write(numtxt, '(g12.5)') v
            end if
            outbuf(olen+1:) = adjustl(numtxt)
            olen = olen + len_trim(adjustl(numtxt))
          end if
          if (.not. accept(',')) exit
          olen = olen + 1
        end do
        write(*,'(a)') outbuf(1:olen)
      case ('IF')
        if (condition()) then
          t = peek()
          if (t%text == 'THEN') pos = pos + 1
          t = peek()
          target = find_label(nint(t%value))
          if (target == 0) then
            write(*,'(a,i0)') '?no line ', nint(t%value)
            return
          end if
          next = target
        end if
      case ('GOTO')
        t = peek()
        next = find_label(nint(t%value))
      case ('GOSUB')
        t = peek()
        gsp = gsp + 1
        gosub_stack(gsp) = next
        next = find_label(nint(t%value))
      case ('RETURN')
        next = gosub_stack(gsp)
        gsp = gsp - 1
      case ('REM')
      case ('END')
        exit
      case default
        write(*,'(3a,i0)') '?unknown statement ', trim(kw%text), ' in line ', prog(cur)%label
        exit
      end select
      cur = next
    end do
    write(*,'(a,i0,a)') '(', steps, ' steps)'
  end subroutine run_program
end module tiny_interp
