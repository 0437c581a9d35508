module tiny_lexer
  implicit none
  private
  public :: token, tokenize, tk_num, tk_name, tk_op, tk_str, tk_end

  integer, parameter :: tk_num = 1, tk_name = 2, tk_op = 3, tk_str = 4, tk_end = 5

  type token
    integer :: kind = tk_end
    character(len=16) :: text = ' '
    real :: value = 0.0
  end type token

contains

  subroutine tokenize(line, toks, ntok, ierr)
    character(len=*), intent(in) :: line
    type(token), intent(out) :: toks(:)
    integer, intent(out) :: ntok, ierr
    integer :: i, j, n
    character :: ch
    ntok = 0
    ierr = 0
    n = len_trim(line)
    i = 1
    do while (i <= n)
      ch = line(i:i)
      if (ch == ' ') then
        i = i + 1
        cycle
      end if
      ntok = ntok + 1
      if (ntok > size(toks)) then
        ierr = 2; return
      end if
      select case (ch)
      case ('0':'9', '.')
        j = i + verify(line(i:n), '0123456789.') - 1
        if (j < i) j = n + 1
        toks(ntok)%kind = tk_num
        toks(ntok)%text = line(i:j-1)
        read(line(i:j-1), *, iostat=ierr) toks(ntok)%value
        if (ierr /= 0) return
        i = j
      case ('A':'Z', 'a':'z')
        j = i + verify(line(i:n), 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789') - 1
        if (j < i) j = n + 1
        toks(ntok)%kind = tk_name
        toks(ntok)%text = upper(line(i:j-1))
        i = j
      case ('"')
        j = index(line(i+1:n), '"')
        if (j == 0) then
          ierr = 1; return
        end if
        toks(ntok)%kind = tk_str
        toks(ntok)%text = line(i+1:i+j-1)
        i = i + j + 1
      case ('<', '>')
        toks(ntok)%kind = tk_op
        if (i < n .and. scan(line(i+1:i+1), '=>') > 0) then
          toks(ntok)%text = line(i:i+1)
          i = i + 2
        else
          toks(ntok)%text = ch
          i = i + 1
        end if
      case ('+', '-', '*', '/', '(', ')', '=', ',', '^')
        toks(ntok)%kind = tk_op
        toks(ntok)%text = ch
        i = i + 1
      case default
        ierr = 3; return
      end select
    end do
    if (ntok < size(toks)) then
      toks(ntok+1)%kind = tk_end
    end if
  end subroutine tokenize

  function upper(s) result(u)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: u
    integer :: k, c
    u = s
    do k = 1, len(s)
      c = iachar(s(k:k))
      if (c >= iachar('a') .and. c <= iachar('z')) u(k:k) = achar(c - 32)
    end do
  end function upper
end module tiny_lexer
