module lexer
  implicit none
  integer, parameter :: t_num = 1, t_name = 2, t_op = 3, t_lpar = 4, t_rpar = 5, t_comma = 6, t_end = 7, t_bad = 8
  type token
    integer :: kind = t_end
    character(len=20) :: text = " "
    real(8) :: value = 0d0
  end type token
contains
  function squeeze(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s) - count_blanks(s)) :: r
    integer :: i, j
    j = 0
    do i = 1, len(s)
      if (s(i:i) /= ' ') then
        j = j + 1
        r(j:j) = s(i:i)
      end if
    end do
  end function squeeze

  pure integer function count_blanks(s)
    character(len=*), intent(in) :: s
    integer :: i
    count_blanks = 0
    do i = 1, len(s)
      if (s(i:i) == ' ') count_blanks = count_blanks + 1
    end do
  end function count_blanks

  subroutine next_token(s, p, t)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p
    type(token), intent(out) :: t
    integer :: q
    character :: c
    if (p > len(s)) then
      t%kind = t_end
      return
    end if
    c = s(p:p)
    select case (c)
    case ('0':'9', '.')
      q = p
      do while (q <= len(s))
        if (scan(s(q:q), '0123456789.') == 0) exit
        q = q + 1
      end do
      if (q <= len(s)) then
        if (s(q:q) == 'e' .or. s(q:q) == 'E') then
          q = q + 1
          if (q <= len(s)) then
            if (s(q:q) == '-' .or. s(q:q) == '+') q = q + 1
          end if
          q = q - 1 + verify(s(q:) // '#', '0123456789')
        end if
      end if
      t%kind = t_num
      t%text = s(p:q-1)
      read(t%text, *) t%value
      p = q
    case ('a':'z', 'A':'Z', '_')
      q = p + verify(s(p:) // '#', 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789') - 1
      t%kind = t_name
      t%text = s(p:q-1)
      p = q
    case ('+', '-', '*', '/', '^')
      t%kind = t_op
      t%text = c
      p = p + 1
    case ('(')
      t%kind = t_lpar
      p = p + 1
    case (')')
      t%kind = t_rpar
      p = p + 1
    case (',')
      t%kind = t_comma
      p = p + 1
    case default
      t%kind = t_bad
      t%text = c
      p = p + 1
    end select
  end subroutine next_token
end module lexer
