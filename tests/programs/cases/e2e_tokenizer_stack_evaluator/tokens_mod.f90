module tokens_mod
  implicit none
  private
  public :: token, tokenize, max_tokens
  integer, parameter :: max_tokens = 64
  type token
     character(len=1) :: kind = ' '     ! n number, o operator, ( ), e error
     character(len=16) :: text = ''
     real(8) :: value = 0d0
  end type token
contains
  subroutine tokenize(line, toks, ntok, ierr)
    character(*), intent(in) :: line
    type(token), intent(out) :: toks(:)
    integer, intent(out) :: ntok, ierr
    integer :: i, j, n, ios
    character :: c
    ntok = 0
    ierr = 0
    n = len_trim(line)
    i = 1
    do while (i <= n)
       c = line(i:i)
       if (c == ' ') then
          i = i + 1
          cycle
       end if
       if (ntok == size(toks)) then
          ierr = 2
          return
       end if
       ntok = ntok + 1
       if (scan(c, '0123456789.') == 1) then
          j = i
          do while (j < n)
             if (verify(line(j+1:j+1), '0123456789.') /= 0) exit
             j = j + 1
          end do
          toks(ntok)%kind = 'n'
          toks(ntok)%text = line(i:j)
          read (line(i:j), *, iostat=ios) toks(ntok)%value
          if (ios /= 0) then
             toks(ntok)%kind = 'e'
             ierr = 1
          end if
          i = j + 1
       else if (index('+-*/^', c) > 0) then
          toks(ntok) = token('o', c, 0d0)
          i = i + 1
       else if (c == '(' .or. c == ')') then
          toks(ntok)%kind = c
          toks(ntok)%text = c
          i = i + 1
       else
          toks(ntok) = token('e', c, 0d0)
          ierr = 1
          i = i + 1
       end if
    end do
  end subroutine tokenize
end module tokens_mod
