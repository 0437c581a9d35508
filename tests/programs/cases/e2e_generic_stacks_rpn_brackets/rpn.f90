! RPN evaluation with a value stack, an operator trace stack and bracket matching
program stacks_rpn_brackets
  use stacks
  implicit none
  type(real_stack) :: vals
  type(text_stack) :: trace
  type(int_stack) :: opens
  character(len=80) :: line
  character(len=12) :: tok, word
  character(len=40), parameter :: exprs(4) = (/ &
    '3 4 + 2 *                               ', &
    '5 1 2 + 4 * + 3 -                       ', &
    '2 3 4 5 6 7 8 * * * * * *               ', &
    '1.5 0.25 / 10 swap -                    ' /)
  character(len=30), parameter :: brk(3) = (/ &
    '(a[b]{c(d)})                  ', '((x]                          ', &
    'f(g[h{}])(                    ' /)
  real :: x, y
  integer :: i, p, q, k, pos
  logical :: ok

  do i = 1, size(exprs)
    line = exprs(i)
    p = 1
    do
      do while (p <= len_trim(line))
        if (line(p:p) /= ' ') exit
        p = p + 1
      end do
      if (p > len_trim(line)) exit
      q = index(line(p:), ' ') + p - 2
      tok = line(p:q)
      p = q + 1
      select case (tok)
      case ('+', '-', '*', '/')
        call pop(vals, y); call pop(vals, x)
        select case (tok(1:1))
        case ('+'); x = x + y
        case ('-'); x = x - y
        case ('*'); x = x * y
        case ('/'); x = x / y
        end select
        call push(vals, x)
        call push(trace, tok)
      case ('swap')
        call pop(vals, y); call pop(vals, x)
        call push(vals, y); call push(vals, x)
        call push(trace, 'swap')
      case default
        read (tok, *) x
        call push(vals, x)
      end select
    end do
    write (*, '(a,i1,a,f12.3,a,i2,a)') 'expr ', i, ' = ', peek(vals), '  (', depth(trace), ' ops)'
    word = ''
    line = ''
    do while (.not. is_empty(trace))
      call pop(trace, word)
      line = trim(line) // ' ' // trim(word)
    end do
    write (*, '(2a)') '  ops reversed:', trim(line)
    call clear(vals)
  end do

  do i = 1, size(brk)
    ok = .true.
    pos = 0
    do k = 1, len_trim(brk(i))
      select case (brk(i)(k:k))
      case ('(', '[', '{')
        call push(opens, iachar(brk(i)(k:k)))
      case (')', ']', '}')
        if (is_empty(opens)) then
          ok = .false.; pos = k; exit
        end if
        call pop(opens, q)
        if (abs(iachar(brk(i)(k:k)) - q) > 2) then
          ok = .false.; pos = k; exit
        end if
      end select
    end do
    if (ok .and. .not. is_empty(opens)) then
      ok = .false.; pos = -depth(opens)
    end if
    write (*, '(a,a,l2,i4)') brk(i)(1:14), ' balanced', ok, pos
    call clear(opens)
  end do
  call clear(trace)
end program stacks_rpn_brackets
