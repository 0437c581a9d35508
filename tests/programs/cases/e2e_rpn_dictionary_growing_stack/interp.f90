program rpn
  use wordstack
  implicit none
  type(stack) :: s
  character(len=200) :: line
  integer :: ios, lineno, nerr
  lineno = 0
  nerr = 0
  do
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    lineno = lineno + 1
    if (len_trim(line) == 0) cycle
    if (line(1:1) == '#') cycle
    call run_line(line, 0)
    write (*, '(i3, 1x, a)') lineno, trim(fmt_stack(s))
  end do
  write (*, '(a, i0, a, i0, a)') 'read ', lineno, ' lines, ', nerr, ' errors'
  write (*, '(a, i0)') 'words defined: ', ndict
  write (*, '(3(a, "=", a, :, "; "))') (trim(dict(ios)%name), trim(dict(ios)%body), ios = 1, ndict)
contains
  recursive subroutine run_line(text, depth)
    character(len=*), intent(in) :: text
    integer, intent(in) :: depth
    character(len=len(text)) :: rest
    character(len=40) :: tok, name
    real(wp) :: a, b, x
    integer :: k, iox, n
    logical :: ok
    rest = text
    if (depth > 8) then
      call fail('too deep')
      return
    end if
    do
      call next_token(rest, tok)
      if (tok == ' ') exit
      ok = .true.
      select case (upper(tok))
      case ('+', '-', '*', '/', '^', 'MAX')
        b = pop(s, ok)
        a = pop(s, ok)
        if (.not. ok) then
          call fail('underflow at ' // trim(tok))
          return
        end if
        select case (tok(1:1))
        case ('+')
          x = a + b
        case ('-')
          x = a - b
        case ('*')
          x = a * b
        case ('/')
          x = a / b
        case ('^')
          x = a ** nint(b)
        case default
          x = max(a, b)
        end select
        call push(s, x)
      case ('DUP')
        if (s%n < 1) then
          call fail('dup of nothing')
          return
        end if
        call push(s, peek(s))
      case ('SWAP')
        b = pop(s, ok)
        a = pop(s, ok)
        call push(s, b)
        call push(s, a)
      case ('DROP')
        x = pop(s, ok)
      case ('SUM')
        x = sum(s%v(1:s%n))
        s%n = 0
        call push(s, x)
      case (':')
        call next_token(rest, name)
        k = index(rest, ';', back=.true.)
        if (k == 0) then
          call fail('no ; after ' // trim(name))
          return
        end if
        call define(trim(name), rest(1:k-1))
        rest = rest(k+1:)
      case ('TIMES')
        n = nint(pop(s, ok))
        call next_token(rest, name)
        do k = 1, n
          call run_line(name, depth + 1)
        end do
      case default
        k = find_word(tok)
        if (k > 0) then
          call run_line(trim(dict(k)%body), depth + 1)
        else if (verify(trim(tok), '0123456789.+-eEdD') == 0) then
          read (tok, *, iostat=iox) x
          if (iox /= 0) then
            call fail('bad number ' // trim(tok))
            return
          end if
          call push(s, x)
        else
          call fail('unknown word ' // adjustr(tok(1:8)) // '|')
          return
        end if
      end select
    end do
  end subroutine run_line
  subroutine fail(msg)
    character(len=*), intent(in) :: msg
    nerr = nerr + 1
    write (*, '("  error: ", a)') msg
  end subroutine fail
end program rpn
