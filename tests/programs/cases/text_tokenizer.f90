module lexer_mod
  implicit none
  integer, parameter :: t_num = 1, t_ident = 2, t_op = 3, t_str = 4, t_end = 5
  type token
    integer :: kind
    character(len=16) :: text
    integer :: pos
  end type token
contains
  subroutine tokenize(src, toks, n)
    character(len=*), intent(in) :: src
    type(token), intent(out) :: toks(:)
    integer, intent(out) :: n
    integer :: i, j, l
    character :: c
    n = 0
    i = 1
    l = len_trim(src)
    do while (i <= l)
      c = src(i:i)
      select case (c)
      case (' ')
        i = i + 1
        cycle
      case ('0':'9')
        j = i + verify(src(i:l), '0123456789.') - 1
        if (j < i) j = l + 1
        call add(t_num, src(i:j-1), i)
        i = j
      case ('a':'z', 'A':'Z', '_')
        j = i
        do while (j <= l)
          if (.not. is_ident(src(j:j))) exit
          j = j + 1
        end do
        call add(t_ident, src(i:j-1), i)
        i = j
      case ('"')
        j = index(src(i+1:), '"')
        if (j == 0) then
          call add(t_str, src(i+1:l), i)
          i = l + 1
        else
          call add(t_str, src(i+1:i+j-1), i)
          i = i + j + 1
        end if
      case ('*')
        if (src(i:min(i+1,l)) == '**') then
          call add(t_op, '**', i)
          i = i + 2
        else
          call add(t_op, c, i)
          i = i + 1
        end if
      case default
        call add(t_op, c, i)
        i = i + 1
      end select
    end do
    call add(t_end, '', l + 1)
  contains
    subroutine add(k, text, p)
      integer, intent(in) :: k, p
      character(len=*), intent(in) :: text
      n = n + 1
      toks(n)%kind = k
      toks(n)%text = text
      toks(n)%pos = p
    end subroutine
  end subroutine tokenize
  logical function is_ident(c)
    character, intent(in) :: c
    is_ident = (lge(c, 'a') .and. lle(c, 'z')) .or. (lge(c, 'A') .and. lle(c, 'Z')) &
         .or. (lge(c, '0') .and. lle(c, '9')) .or. c == '_'
  end function
  function kind_name(k) result(s)
    integer, intent(in) :: k
    character(len=5) :: s
    select case (k)
    case (t_num); s = 'NUM'
    case (t_ident); s = 'IDENT'
    case (t_op); s = 'OP'
    case (t_str); s = 'STR'
    case default; s = 'END'
    end select
  end function
end module lexer_mod

program tokens
  use lexer_mod
  implicit none
  type(token) :: toks(40)
  integer :: n, i
  character(len=12) :: cls
  character(len=12), external :: classify
  character(len=60) :: exprs(3)
  exprs(1) = 'x1 = alpha*2.5 + beta_2**3'
  exprs(2) = 'if (n>10) then print "big n" end'
  exprs(3) = '  "open string'
  do i = 1, 3
    call tokenize(exprs(i), toks, n)
    call dump(toks(1:n))
  end do
  call tokenize(exprs(2), toks, n)
  do i = 1, n
    if (toks(i)%kind == t_ident) then
      cls = classify(trim(toks(i)%text))
      write(*,'(A8,1X,A)') toks(i)%text, cls
    end if
  end do
contains
  subroutine dump(t)
    type(token), intent(in) :: t(:)
    integer :: k
    do k = 1, size(t)
      write(*,'(I3,1X,A5,1X,"''",A,"''")') t(k)%pos, kind_name(t(k)%kind), trim(t(k)%text)
    end do
    write(*,'(A)') repeat('-', 20)
  end subroutine
end program tokens

character(len=*) function classify(word)
  character(len=*), intent(in) :: word
  select case (word)
  case ('if', 'then', 'else', 'end')
    classify = 'keyword'
  case ('a':'dzz', 'f':'hzz')
    classify = 'early-name'
  case ('j':'szz', 'u':)
    classify = 'late-name'
  case default
    classify = 'other'
  end select
end function classify
